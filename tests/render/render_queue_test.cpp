// render_queue_test.cpp: the renderer's recording and plan without GL — order by global z
// (stable), which draws merge into one batch, render-target groups, and clip space.
// Depends on: stage/render_queue.h, stage core (texture, shader, draw).
#include <gtest/gtest.h>

#include <string>

#include "stage/ref.h"
#include "stage/render_queue.h"
#include "stage/shader.h"

using stage::render::RenderPlan;
using stage::render::RenderQueue;
using Kind = RenderPlan::Op::Kind;

namespace {

// The tests queue quads, triangles and custom commands on a RenderQueue, take the resulting plan
// and compare it as a short text, or read its vertices where positions matter. Taking a plan
// empties the queue, so one test can check several in turn, but a target left open and the colour
// mask carry over to the next. Custom commands are run while the text is built, which is how their
// tags show the order. No GL context is needed, as nothing is drawn.
stage::Quad quadAt(float x, float y) {
  stage::Quad q;
  q.bl.pos = {x, y};
  q.br.pos = {x + 1, y};
  q.tl.pos = {x, y + 1};
  q.tr.pos = {x + 1, y + 1};
  return q;
}

// The plan as text: B<vertices> for a batch, C<tag> for a custom command, T/S for binding a
// target / the screen (with * when it clears).
std::string shape(RenderPlan& plan, std::vector<int>& tags) {
  std::string out;
  for (const auto& op : plan.ops) {
    if (!out.empty()) out += " ";
    if (op.kind == Kind::Batch) out += "B" + std::to_string(plan.batches[op.index].vertexCount);
    if (op.kind == Kind::Custom) {
      // A command made by custom() appends its tag when run, so growth of the list identifies it;
      // one that appends nothing is written as C-1.
      size_t before = tags.size();
      plan.customs[op.index].fn();
      out += "C" + std::to_string(tags.size() > before ? tags.back() : -1);
    }
    if (op.kind == Kind::BindTarget) {
      const auto& t = plan.targets[op.index];
      out += std::string(t.target ? "T" : "S") + (t.clear ? "*" : "");
    }
  }
  return out;
}

class RenderQueueTest : public ::testing::Test {
 protected:
  void SetUp() override {
    a_ = stage::Texture2D::createSolid(2, 2, {255, 0, 0, 255});
    b_ = stage::Texture2D::createSolid(2, 2, {0, 255, 0, 255});
    // The textures come from create() with a reference owned by the autorelease pool. This extra
    // one belongs to the fixture and is paired with the release in TearDown, so the later drain
    // does not release a texture already gone.
    a_->retain();
    b_->retain();
  }
  void TearDown() override {
    a_->release();
    b_->release();
    stage::AutoreleasePool::current().drain();  // what the tests created, as a frame's end would
  }
  void quad(float z, stage::Texture2D* t, stage::BlendFunc blend = stage::BlendFunc::ALPHA_PREMULTIPLIED,
            stage::ShaderProgram* program = nullptr) {
    // The quad is a local that is gone when the plan is taken, so addQuads has to take its
    // vertices during the call.
    stage::Quad q = quadAt(0, 0);
    queue_.addQuads(z, t, &q, 1, blend, program);
  }
  void custom(float z, int tag) {
    // The tag is held by value because the command runs later, inside shape(), when the argument
    // no longer exists.
    queue_.addCustom(z, [this, tag] { tags_.push_back(tag); });
  }
  std::string plan() {
    RenderPlan p = queue_.takePlan({960, 640});
    return shape(p, tags_);
  }

  RenderQueue queue_;
  std::vector<int> tags_;
  stage::Texture2D* a_ = nullptr;
  stage::Texture2D* b_ = nullptr;
};

}  // namespace

TEST_F(RenderQueueTest, CommandsRunByGlobalZKeepingTheOrderTheyWereQueuedIn) {
  custom(1, 10);
  custom(0, 20);
  custom(1, 30);
  custom(-2, 40);
  custom(0, 50);
  // The two commands at z 0 and the two at z 1 keep their queued order; a sort that is not stable
  // could swap 20 with 50 or 10 with 30.
  EXPECT_EQ(plan(), "S C40 C20 C50 C10 C30");
}

TEST_F(RenderQueueTest, DrawsSharingTextureBlendProgramAndMaskMergeUntilSomethingDiffers) {
  // The sources are mere placeholders: the tests need a program that differs from the default, not
  // one that compiles. This local hides the fixture's custom(), hence the this-> in the case
  // below.
  stage::ShaderProgram* custom = stage::ShaderProgram::create("v", "f");
  struct Case {
    const char* what;
    std::function<void()> queue;
    const char* expected;
  };
  // A quad gives four vertices, so three merged quads read B12. In the sorting case the two quads
  // of a_ at z 0 meet ahead of b_ at z 1 and become B8.
  const Case cases[] = {
      {"same state", [&] { quad(0, a_); quad(0, a_); quad(0, a_); }, "S B12"},
      {"texture changes", [&] { quad(0, a_); quad(0, b_); quad(0, a_); }, "S B4 B4 B4"},
      {"blend changes", [&] { quad(0, a_); quad(0, a_, stage::BlendFunc::ADDITIVE); }, "S B4 B4"},
      {"program changes", [&] { quad(0, a_); quad(0, a_, stage::BlendFunc::ALPHA_PREMULTIPLIED, custom); }, "S B4 B4"},
      {"mask changes",
       [&] {
         quad(0, a_);
         queue_.setColorMask({true, false, false, true});
         quad(0, a_);
         // The cases share one queue, so the mask has to be put back or the cases after this one
         // would be recorded with it.
         queue_.setColorMask({});
       },
       "S B4 B4"},
      {"custom command between", [&] { quad(0, a_); this->custom(0, 1); quad(0, a_); }, "S B4 C1 B4"},
      {"sorting brings equal state together", [&] { quad(0, a_); quad(1, b_); quad(0, a_); }, "S B8 B4"},
      {"triangles apart from quads",
       [&] {
         quad(0, a_);
         stage::Vertex tri[3];
         queue_.addTriangles(0, tri, 3, stage::BlendFunc::ALPHA_PREMULTIPLIED);
       },
       "S B4 B3"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Queuing happens here rather than when the table is built, so each plan holds the commands of
    // its own case.
    c.queue();
    EXPECT_EQ(plan(), c.expected);
  }
}

TEST_F(RenderQueueTest, TargetGroupRunsWhereItWasBegunAndSortsOnItsOwn) {
  stage::RenderTexture* target = stage::RenderTexture::create(64, 64);
  custom(0, 1);
  // The group takes its place as if it were one command at z 0 queued between tags 1 and 4. The z
  // values inside it count only against each other, so tag 2 at z 5 still runs before tag 4 at z
  // 0.
  queue_.beginTarget(target, true, {0, 0, 0, 0});
  custom(5, 2);
  custom(-5, 3);
  queue_.endTarget();
  custom(0, 4);
  custom(-1, 5);
  EXPECT_EQ(plan(), "S C5 C1 T* C3 C2 S C4");
}

TEST_F(RenderQueueTest, TargetLeftOpenAcrossAFlushStaysOpenWithoutASecondClear) {
  stage::RenderTexture* target = stage::RenderTexture::create(8, 8);
  queue_.beginTarget(target, true, {});
  custom(0, 1);
  // A plan taken with a target open still ends by binding the screen, while the queue itself
  // remembers the target.
  EXPECT_EQ(plan(), "S T* C1 S");
  EXPECT_EQ(queue_.currentTarget(), target);
  custom(0, 2);
  EXPECT_TRUE(queue_.endTarget());
  custom(0, 3);
  // The target is bound again because it was still open, but without the star: a second clear
  // would wipe what tag 1 drew in the earlier plan.
  EXPECT_EQ(plan(), "S T C2 S C3");
  EXPECT_FALSE(queue_.endTarget()) << "nothing open any more";
}

TEST_F(RenderQueueTest, VerticesArriveInClipSpaceOfTheirTarget) {
  stage::Quad q = quadAt(480, 320);
  queue_.addQuads(0, a_, &q, 1, stage::BlendFunc::ALPHA_PREMULTIPLIED, nullptr);
  stage::RenderTexture* target = stage::RenderTexture::create(64, 32);
  queue_.beginTarget(target, false, {});
  stage::Quad inTarget = quadAt(32, 16);
  // (32, 16) is the centre of a 64 x 32 target and maps to (0, 0). Measured against the 960 x 640
  // view it would land near (-0.93, -0.95) instead.
  queue_.addQuads(0, a_, &inTarget, 1, stage::BlendFunc::ALPHA_PREMULTIPLIED, nullptr);
  queue_.endTarget();
  RenderPlan p = queue_.takePlan({960, 640});
  ASSERT_EQ(p.vertices.size(), 8u);
  EXPECT_FLOAT_EQ(p.vertices[0].x, 0);
  EXPECT_FLOAT_EQ(p.vertices[0].y, 0);
  // Index 3 is the top-right corner: 481 / 960 * 2 - 1 = 1/480. Index 7 is the same corner of the
  // second quad, where 17 / 32 * 2 - 1 = 1/16, with y still pointing up.
  EXPECT_NEAR(p.vertices[3].x, 1.0f / 480, 1e-6);
  EXPECT_FLOAT_EQ(p.vertices[4].x, 0);
  EXPECT_FLOAT_EQ(p.vertices[4].y, 0);
  EXPECT_NEAR(p.vertices[7].y, 1.0f / 16, 1e-6);
}

// What the plan keeps of one quad: one wholly beyond an edge of its target, or clear under
// a blend that keeps the destination, cannot change a pixel and is left out.
TEST_F(RenderQueueTest, PrimitivesThatCannotShowAreLeftOut) {
  stage::ShaderProgram* custom = stage::ShaderProgram::create("v", "f");
  constexpr stage::Color4B kClear{0, 0, 0, 0}, kOpaque{255, 255, 255, 255};
  constexpr stage::BlendFunc kMultiply{0x0306, 0};  // DST_COLOR, ZERO: a clear source blackens
  struct Case {
    const char* what;
    float x, y, size;
    stage::Color4B colour;
    stage::BlendFunc blend;
    stage::ShaderProgram* program;
    bool kept;
  };
  // The edge cases sit close to the limit: the quad below ends at -11 + 10 = -1 and is dropped,
  // while the one touching the right edge ends at exactly 960 and stays. The covering quad has all
  // four corners outside, so testing corners alone would lose it. A clear colour is dropped only
  // where the blend leaves the destination as it was; with blending off it overwrites, and a
  // custom program may produce any colour.
  const Case cases[] = {
      {"inside", 100, 100, 10, kOpaque, stage::BlendFunc::ALPHA_PREMULTIPLIED, nullptr, true},
      {"left of the view", -20, 100, 10, kOpaque, stage::BlendFunc::ALPHA_PREMULTIPLIED, nullptr, false},
      {"right of the view", 961, 100, 10, kOpaque, stage::BlendFunc::ALPHA_PREMULTIPLIED, nullptr, false},
      {"below the view", 100, -11, 10, kOpaque, stage::BlendFunc::ALPHA_PREMULTIPLIED, nullptr, false},
      {"above the view", 100, 641, 10, kOpaque, stage::BlendFunc::ALPHA_PREMULTIPLIED, nullptr, false},
      {"across the left edge", -5, 100, 10, kOpaque, stage::BlendFunc::ALPHA_PREMULTIPLIED, nullptr, true},
      {"touching the right edge", 950, 100, 10, kOpaque, stage::BlendFunc::ALPHA_PREMULTIPLIED, nullptr, true},
      {"covering the whole view", -10, -10, 2000, kOpaque, stage::BlendFunc::ALPHA_PREMULTIPLIED, nullptr, true},
      {"clear, premultiplied blend", 100, 100, 10, kClear, stage::BlendFunc::ALPHA_PREMULTIPLIED, nullptr, false},
      {"clear, additive blend", 100, 100, 10, kClear, stage::BlendFunc::ADDITIVE, nullptr, false},
      {"clear, blending off", 100, 100, 10, kClear, stage::BlendFunc::DISABLE, nullptr, true},
      {"clear, multiplying blend", 100, 100, 10, kClear, kMultiply, nullptr, true},
      {"clear, custom program", 100, 100, 10, kClear, stage::BlendFunc::ALPHA_PREMULTIPLIED, custom, true},
      {"nearly clear", 100, 100, 10, {0, 0, 0, 1}, stage::BlendFunc::ALPHA_PREMULTIPLIED, nullptr, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    stage::Quad q = quadAt(c.x, c.y);
    // quadAt gives a 1 x 1 quad, so its right and top corners are moved out to the wanted size.
    q.br.pos.x = q.tr.pos.x = c.x + c.size;
    q.tl.pos.y = q.tr.pos.y = c.y + c.size;
    q.bl.colour = q.br.colour = q.tl.colour = q.tr.colour = c.colour;
    queue_.addQuads(0, a_, &q, 1, c.blend, c.program);
    // A dropped quad leaves no empty batch behind, just the screen binding.
    EXPECT_EQ(plan(), c.kept ? "S B4" : "S");
  }
}

TEST_F(RenderQueueTest, LeftOutQuadsNeitherSplitABatchNorCountAgainstARenderTarget) {
  stage::Quad inside = quadAt(10, 10), outside = quadAt(-50, 10);
  stage::Quad both[] = {inside, outside, inside};
  // The middle quad goes and its neighbours close up to 8 vertices; the next call adds none and
  // the last adds 4, which makes the 12 of one batch.
  queue_.addQuads(0, a_, both, 3, stage::BlendFunc::ALPHA_PREMULTIPLIED, nullptr);
  queue_.addQuads(0, a_, &outside, 1, stage::BlendFunc::ALPHA_PREMULTIPLIED, nullptr);
  queue_.addQuads(0, a_, &inside, 1, stage::BlendFunc::ALPHA_PREMULTIPLIED, nullptr);
  EXPECT_EQ(plan(), "S B12");

  // In a 64 x 32 render texture its own size is the view: (100, 10) lies beyond it.
  stage::RenderTexture* target = stage::RenderTexture::create(64, 32);
  queue_.beginTarget(target, false, {});
  // This point would be well inside the 960 x 640 view, so the quad is dropped only if the
  // target's own width of 64 is used.
  stage::Quad beyond = quadAt(100, 10);
  queue_.addQuads(0, a_, &beyond, 1, stage::BlendFunc::ALPHA_PREMULTIPLIED, nullptr);
  queue_.addQuads(0, a_, &inside, 1, stage::BlendFunc::ALPHA_PREMULTIPLIED, nullptr);
  queue_.endTarget();
  EXPECT_EQ(plan(), "S T B4 S");
}

TEST_F(RenderQueueTest, MeasuredTexturesAreDrawnOnlyWhereTheirTexelsAreNotClear) {
  std::vector<uint8_t> rgba(10 * 10 * 4, 0);
  // Only alpha is set, which makes the four texels opaque black: the measurement has to go by
  // alpha, not by colour.
  for (int y = 2; y < 4; ++y)
    for (int x = 4; x < 6; ++x) rgba[(size_t(y) * 10 + size_t(x)) * 4 + 3] = 255;
  stage::Texture2D* spot = stage::Texture2D::create(10, 10, rgba);
  stage::Texture2D* clear = stage::Texture2D::create(10, 10, std::vector<uint8_t>(400, 0));
  // Nothing is uploaded in these tests, so the measurement is asked for directly.
  spot->measureVisibleRect();
  clear->measureVisibleRect();
  ASSERT_EQ(*spot->getVisibleRect(), stage::Rect(3, 1, 4, 4)) << "texels [4, 6) x [2, 4), a texel around";
  // An entirely clear texture has an empty rectangle rather than none, which tells it apart from
  // one not yet measured.
  EXPECT_EQ(*clear->getVisibleRect(), stage::Rect::ZERO);

  // A 10 x 10 quad at (100, 100), texture coordinates across the whole image (v = 0 on top).
  auto square = [] {
    stage::Quad q;
    q.bl = {{100, 100}, {}, 0, 1};
    q.br = {{110, 100}, {}, 1, 1};
    q.tl = {{100, 110}, {}, 0, 0};
    q.tr = {{110, 110}, {}, 1, 0};
    return q;
  };
  stage::Quad q = square();
  queue_.addQuads(0, spot, &q, 1, stage::BlendFunc::ALPHA_PREMULTIPLIED, nullptr);
  RenderPlan p = queue_.takePlan({960, 640});
  ASSERT_EQ(p.vertices.size(), 4u);
  // Undoes the clip-space mapping of a 960 x 640 view: half the size times the coordinate plus
  // one.
  auto design = [](const stage::render::GpuVertex& v) { return stage::Vec2((v.x + 1) * 480, (v.y + 1) * 320); };
  EXPECT_NEAR(design(p.vertices[0]).x, 103, 1e-3);  // texel column 3
  // The visible rows are 1 to 5 from the top, and y points up, so the lower edge is 110 - 5 = 105
  // and the upper one 110 - 1 = 109.
  EXPECT_NEAR(design(p.vertices[0]).y, 105, 1e-3);  // texel row 5 from the top
  EXPECT_NEAR(design(p.vertices[3]).x, 107, 1e-3);
  EXPECT_NEAR(design(p.vertices[3]).y, 109, 1e-3);
  // Texture coordinates are cut along with the corners, 3 / 10 and 5 / 10; moving the corners
  // alone would squeeze the whole image into the smaller quad.
  EXPECT_FLOAT_EQ(p.vertices[0].u, 0.3f);
  EXPECT_FLOAT_EQ(p.vertices[0].v, 0.5f);

  queue_.addQuads(0, clear, &q, 1, stage::BlendFunc::ALPHA_PREMULTIPLIED, nullptr);
  EXPECT_EQ(plan(), "S") << "nothing of a clear texture can show";
  stage::ShaderProgram* custom = stage::ShaderProgram::create("v", "f");
  queue_.addQuads(0, clear, &q, 1, stage::BlendFunc::ALPHA_PREMULTIPLIED, custom);
  EXPECT_EQ(plan(), "S B4") << "a custom program is drawn as asked";
}
