// promotion_test.cpp: the rules parsers, the store-page and address checks, and the
// promotion downloader against a loopback server.
// Depends on: promo_world.h, ads/promotion.h, ads/rules_parsing.h, framework/settings_keys.h.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "ads/rules_parsing.h"
#include "framework/settings_keys.h"
#include "promo_world.h"

using promo::ExitRules;
using promo::StartRules;

// --- the start rules text ------------------------------------------------------------------

struct StartCase {
  // Becomes the test's name suffix through the generator at the end of the instantiation, so it
  // has to be unique and made of letters and digits.
  const char* name;
  std::string text;
  bool switch1, switch2;
  // Empty means the field was absent or was not a whole integer, which is a different result from
  // a parsed 0.
  std::optional<int> useCase, load, show;
  // Four slots in the order of the text; a shorter list leaves the remaining slots as empty
  // strings, and a longer one loses its surplus.
  std::array<std::string, 4> ids;
  std::string thumb, promoted, ad;
};

// An empty fixture on plain googletest: the parsers take a string and return a struct, so these
// cases need no game world, settings or server.
class StartRulesParse : public ::testing::TestWithParam<StartCase> {};

TEST_P(StartRulesParse, ReadsTheNineFields) {
  const StartCase& c = GetParam();
  StartRules rules = promo::parseStartRules(c.text);
  EXPECT_EQ(rules.switch1, c.switch1);
  EXPECT_EQ(rules.switch2, c.switch2);
  EXPECT_EQ(rules.useCase, c.useCase);
  EXPECT_EQ(rules.load, c.load);
  EXPECT_EQ(rules.show, c.show);
  EXPECT_EQ(rules.newAppIds, c.ids);
  EXPECT_EQ(rules.thumbImageAddress, c.thumb);
  EXPECT_EQ(rules.promotedAppId, c.promoted);
  EXPECT_EQ(rules.adImageAddress, c.ad);
}

// Twelve pieces between bars, three more than the nine fields, and six ids where four are kept.
// One text therefore checks both limits, and the last real field must not absorb the extras.
std::string manyFields() {
  std::string text = "a=on|b=on|c=1|d=2|e=3|f=p.a,p.b,p.c,p.d,p.e,p.f|g=http://h/t.png|h=p.x|i=http://h/a.png";
  for (int i = 0; i < 3; ++i) text += "|extra=http://h/more" + std::to_string(i);
  return text;
}

// The field names differ from case to case because only position counts. In lastEqualsAndBlanks,
// "x=y=on" must read as on, so the value starts after the last equals sign. There "c= 2 " gives 2
// although parseDecimalInt refuses " 3", so blanks have to be trimmed before the number is parsed;
// the same trimming takes the line end off the last address.
INSTANTIATE_TEST_SUITE_P(
    Texts, StartRulesParse,
    ::testing::Values(
        StartCase{"full", "one=on|two=off|mode=3|load=5|show=1|apps=a.b,c.d,e.f,g.h|thumb=http://h/t.png|pro=p.q|ad=http://h/a.png",
                  true, false, 3, 5, 1, {"a.b", "c.d", "e.f", "g.h"}, "http://h/t.png", "p.q", "http://h/a.png"},
        StartCase{"bothOnNoImages", "s1=on|s2=on|m=3|l=5|s=1|ids=w.x,x.y,y.z,z.w|t=|p=|a=",
                  true, true, 3, 5, 1, {"w.x", "x.y", "y.z", "z.w"}, "", "", ""},
        StartCase{"surplusIgnored", manyFields(), true, true, 1, 2, 3, {"p.a", "p.b", "p.c", "p.d"},
                  "http://h/t.png", "p.x", "http://h/a.png"},
        StartCase{"missingFieldsEmpty", "a=on|b=off", true, false, std::nullopt, std::nullopt, std::nullopt,
                  {"", "", "", ""}, "", "", ""},
        StartCase{"notIntegers", "a=off|b=on|c=three|d=5s|e=1.5|f=x.y", false, true, std::nullopt, std::nullopt,
                  std::nullopt, {"x.y", "", "", ""}, "", "", ""},
        StartCase{"lastEqualsAndBlanks", "x=y=on|b=on |c= 2 |d=4|e=0|f=a.b , c.d|g=|h=p.q|i=http://h/a.png\r\n",
                  true, true, 2, 4, 0, {"a.b", "c.d", "", ""}, "", "p.q", "http://h/a.png"},
        StartCase{"empty", "", false, false, std::nullopt, std::nullopt, std::nullopt, {"", "", "", ""}, "", "", ""}),
    [](const ::testing::TestParamInfo<StartCase>& info) { return std::string(info.param.name); });

// --- the exit rules text ---------------------------------------------------------------------

struct ExitCase {
  const char* name;
  std::string text;
  std::array<std::string, 4> ids;
  std::string image;
};

class ExitRulesParse : public ::testing::TestWithParam<ExitCase> {};

// Compares the extracted ids and image address only; the raw comma pieces the parser also keeps
// are looked at in OversizedTextsKeepOnlyTheirLimits.
TEST_P(ExitRulesParse, ReadsTheIdsAndTheImage) {
  const ExitCase& c = GetParam();
  ExitRules rules = promo::parseExitRules(c.text);
  EXPECT_EQ(rules.appIds, c.ids);
  EXPECT_EQ(rules.imageAddress, c.image);
}

// Ids are separated by commas, yet an image address may contain commas itself and must come back
// whole. The two parts fail separately: "<ids>a,b" still yields two ids without its end tag, while
// an image without its end tag yields an empty address and leaves the four ids intact.
INSTANTIATE_TEST_SUITE_P(
    Texts, ExitRulesParse,
    ::testing::Values(
        ExitCase{"layout", "<ids>a,b,c,d</ids><img>X</img>", {"a", "b", "c", "d"}, "X"},
        ExitCase{"newlines", "<ids>a.x,b.x,c.x,d.x</ids>\n<img>http://h/e.png</img>\n", {"a.x", "b.x", "c.x", "d.x"},
                 "http://h/e.png"},
        ExitCase{"imageWithCommas", "<ids>a,b,c,d</ids><img>http://h/e.png?s=1,2</img>", {"a", "b", "c", "d"},
                 "http://h/e.png?s=1,2"},
        ExitCase{"surplusPieces", "<ids>a,b,c,d</ids><img>X</img>,e,f,g,h,i,j,k,l", {"a", "b", "c", "d"}, "X"},
        ExitCase{"tooFewPieces", "<ids>a,b", {"a", "b", "", ""}, ""},
        ExitCase{"noImageEnd", "<ids>a,b,c,d</ids><img>X", {"a", "b", "c", "d"}, ""},
        ExitCase{"empty", "", {"", "", "", ""}, ""}),
    [](const ::testing::TestParamInfo<ExitCase>& info) { return std::string(info.param.name); });

TEST(RulesParse, OversizedTextsKeepOnlyTheirLimits) {
  // The only value stands behind 100,000 bars, far past the ninth field, so all the kept fields
  // must be empty. Finding "on" in one of them would mean the tail had been folded into the last
  // field.
  std::string bars(100000, '|');
  StartRules start = promo::parseStartRules(bars + "x=on");
  for (const std::string& field : start.fields) EXPECT_EQ(field, "");

  // Splitting at commas, the first four pieces hold the ids and the image, so index 8 falls among
  // the surplus. It must be a single "junk", not the unsplit rest of the text.
  std::string commas = "<ids>a,b,c,d</ids><img>X</img>";
  for (int i = 0; i < 20000; ++i) commas += ",junk";
  ExitRules exit = promo::parseExitRules(commas);
  EXPECT_EQ(exit.appIds, (std::array<std::string, 4>{"a", "b", "c", "d"}));
  EXPECT_EQ(exit.pieces[8], "junk");

  // 37 is odd, so i * 37 runs through all 256 byte values in each 256 steps, sixteen times over
  // 4096 bytes. The parsers thus meet zero bytes, separators and bytes above 127; only getting
  // through them is checked, not the result.
  std::string binary(4096, '\0');
  for (size_t i = 0; i < binary.size(); ++i) binary[i] = static_cast<char>(i * 37);
  EXPECT_NO_FATAL_FAILURE(promo::parseStartRules(binary));
  EXPECT_NO_FATAL_FAILURE(promo::parseExitRules(binary));
}

// --- checks of ids and addresses ----------------------------------------------------------------

TEST(RulesChecks, DecimalIntegers) {
  // One leading sign is accepted, but blanks, trailing characters and fractions are not. The
  // largest int passes, while 99999999999 gives no value instead of being clamped or wrapped.
  const std::vector<std::pair<std::string, std::optional<int>>> cases = {
      {"3", 3}, {"-2", -2}, {"+7", 7}, {"0", 0}, {"2147483647", 2147483647},
      {"", std::nullopt}, {"3x", std::nullopt}, {"x3", std::nullopt}, {"1.5", std::nullopt},
      {"-", std::nullopt}, {"+-1", std::nullopt}, {"--1", std::nullopt}, {"99999999999", std::nullopt},
      {" 3", std::nullopt}};
  for (const auto& [text, expected] : cases) EXPECT_EQ(promo::parseDecimalInt(text), expected) << text;
}

TEST(RulesChecks, StorePagesOnlyForPackageNames) {
  // The id is placed verbatim after "id=" in the store address, so a character such as & or a
  // blank would alter the address itself. ASCII letters, digits, dots and underscores pass, and a
  // dot is not required: "x" is accepted.
  const std::vector<std::pair<std::string, bool>> cases = {
      {"net.quillfen.Kestrawin", true}, {"a_b.C9", true}, {"x", true},
      {"", false}, {"a b", false}, {"id&referrer=x", false}, {"../x", false}, {"x;rm", false},
      {"market://details?id=x", false}, {"caf\xc3\xa9", false}};
  for (const auto& [id, ok] : cases) {
    EXPECT_EQ(promo::isPackageName(id), ok) << id;
    // Ties the two functions together: an address exists exactly for the ids that isPackageName
    // accepts.
    EXPECT_EQ(promo::storePageAddress(id), ok ? std::optional<std::string>("market://details?id=" + id) : std::nullopt)
        << id;
  }
}

TEST(RulesChecks, ImageAddressesMustBeWebAddresses) {
  const std::vector<std::pair<std::string, bool>> cases = {
      {"http://h/a.png", true}, {"https://h/a.png", true}, {"http://", false}, {"", false},
      {"ftp://h/a.png", false}, {"file:///etc/passwd", false}, {"/tmp/a.png", false}, {" http://h", false}};
  for (const auto& [address, ok] : cases) EXPECT_EQ(promo::isWebAddress(address), ok) << address;
}

// --- the downloader ----------------------------------------------------------------------------

class PromotionTest : public PromoWorld {
 protected:
  // Starts the server with fixed answers (404 for any other path) and makes it the
  // promotion server.
  void serve(std::map<std::string, testsupport::Reply> routes) {
    // The handler looks routes_ up on each request instead of copying it. Tests can therefore call
    // serve first, read the server's address, and only then add rules texts that contain that
    // address.
    routes_ = std::move(routes);
    server_ = std::make_unique<testsupport::LoopbackHttpServer>([this](const std::string& path) {
      auto found = routes_.find(path);
      return found == routes_.end() ? testsupport::Reply{404, ""} : found->second;
    });
    // Must follow the server's construction, since base() belongs to the new server; callForLinks
    // builds its requests on this setting.
    promosettings::serverBaseAddress.set(server_->base());
  }

  // Builds an answer by hand, so a test can call the completion methods directly and choose their
  // order. Code 0 gives succeeded == false, the form of a request that got no answer.
  static stage::HttpResponse answer(long code, const std::string& body) {
    stage::HttpResponse response;
    response.succeeded = code != 0;
    response.code = code;
    response.body.assign(body.begin(), body.end());
    return response;
  }

  // Cells of 4 pixels make an 8 × 8 image. It goes through a file so that tests can compare the
  // downloaded file byte for byte with what was served. EXPECT is used because ASSERT cannot stand
  // in a function that returns a value.
  std::string pngBytes() {
    std::string path = tempDir() + "source.png";
    EXPECT_TRUE(promotest::writeCellImage(path, 4));
    return promotest::fileBytes(path);
  }

  // The base class destroys the downloader and the HTTP client first, so the server outlives the
  // code that talks to it.
  void TearDown() override {
    PromoWorld::TearDown();
    server_.reset();
  }

  // Declared before server_, and so destroyed after it, because the server's handler reads this
  // map through the captured this.
  std::map<std::string, testsupport::Reply> routes_;
  std::unique_ptr<testsupport::LoopbackHttpServer> server_;
  const std::string startPath = promosettings::kStartRulesPath;
  const std::string exitPath = promosettings::kExitRulesPath;
};

TEST_F(PromotionTest, BothSwitchesOnWithoutImagesStoresTheModeAndDownloadsNothing) {
  const std::string rules = "s1=on|s2=on|m=3|l=5|s=1|ids=w.x,x.y,y.z,z.w|t=|p=|a=";
  serve({{startPath, {200, rules}}});
  // Starts from a mode other than the 3 in the rules, so that the later check shows a real change.
  settings::useCase.set(2);
  settings::laodingImages.set(true);

  Promotion::instance()->callForLinks();
  // The exit rules path has no route and answers 404, but still counts as the second request. The
  // settling frames inside waitForRequests give a stray image request time to appear before the
  // count of 2 is checked.
  ASSERT_TRUE(waitForRequests(*server_, 2));

  EXPECT_EQ(settings::useCase.get(), 3);
  EXPECT_EQ(settings::load.get(), 5);
  EXPECT_EQ(settings::show.get(), 1);
  EXPECT_EQ(settings::rulesMetaResponce.get(), rules);
  EXPECT_EQ(server_->paths().size(), 2u);  // the two rules files, no image
  // "NULL" is a stored text that marks an unset value, not a null pointer; the rules settings use
  // it in the same way.
  EXPECT_EQ(settings::adImagePath.get(), "NULL");
  EXPECT_EQ(settings::newImagePath.get(), "NULL");
  // Rules requests are not counted here: only image downloads, successful or not, raise
  // finishedDownloads.
  EXPECT_EQ(Promotion::instance()->finishedDownloads(), 0);
}

TEST_F(PromotionTest, ExitRulesFetchTheExitImage) {
  std::string png = pngBytes();
  // Started without routes because the rules must contain the image's full address, which is known
  // only once the server runs.
  serve({});
  const std::string rules = "<ids>a.one,b.two,c.three,d.four</ids><img>" + server_->url("/img/exit.png") + "</img>";
  routes_[exitPath] = {200, rules};
  routes_["/img/exit.png"] = {200, png};

  Promotion::instance()->callForLinks();
  ASSERT_TRUE(waitFor([] { return settings::downloadExitImageComplete.get(); }));

  EXPECT_EQ(settings::rulesExitMetaResponce.get(), rules);
  EXPECT_EQ(settings::exitImagePath.get(), tempDir() + "exitImage.png");
  EXPECT_EQ(promotest::fileBytes(tempDir() + "exitImage.png"), png);
  EXPECT_EQ(Promotion::instance()->exitRules().appIds[2], "c.three");
  EXPECT_EQ(Promotion::instance()->finishedDownloads(), 1);
}

TEST_F(PromotionTest, PromotionAndThumbnailFlagsStayTrueAfterTheirDownloads) {
  std::string png = pngBytes();
  serve({{"/img/ad.png", {200, png}}, {"/img/thumb.png", {200, png}}});
  routes_[startPath] = {200, "a=off|b=off|c=1|d=5|e=1|f=a.b,c.d,e.f,g.h|g=" + server_->url("/img/thumb.png") +
                                 "|h=p.q|i=" + server_->url("/img/ad.png")};
  settings::laodingImages.set(false);

  Promotion::instance()->callForLinks();
  ASSERT_TRUE(waitFor([] { return Promotion::instance()->finishedDownloads() == 2; }));
  // Runs on after the second download is counted, so a flag cleared by a later frame would be
  // noticed.
  settle();

  EXPECT_TRUE(settings::downloadAdImageComplete.get());
  EXPECT_TRUE(settings::downloadThumbImageComplete.get());
  EXPECT_EQ(settings::adImagePath.get(), tempDir() + "adImage.png");
  EXPECT_EQ(settings::newImagePath.get(), tempDir() + "newImage.png");
  EXPECT_EQ(promotest::fileBytes(tempDir() + "newImage.png"), png);
}

TEST_F(PromotionTest, NoServerAddressTakesTheNoAnswerPathAtOnce) {
  promosettings::serverBaseAddress.set("");
  // Set to true so that clearing it is visible; callForLinks has to do that before it returns, as
  // the checks follow directly.
  settings::laodingImages.set(true);

  Promotion::instance()->callForLinks();  // no frame runs: nothing can have been sent

  EXPECT_FALSE(settings::laodingImages.get());
  EXPECT_EQ(settings::rulesMetaResponce.get(), "NULL");
  EXPECT_EQ(settings::rulesExitMetaResponce.get(), "NULL");
}

TEST_F(PromotionTest, FailedAnswersLeaveTheRulesAndStopLoading) {
  for (int status : {404, 500}) {
    SCOPED_TRACE(status);
    Promotion::destroyInstance();
    // The bodies are readable rules on purpose: only the status may cause them to be rejected, so
    // a handler that ignored the code would store them.
    serve({{startPath, {status, "a=on"}}, {exitPath, {status, "<ids>a</ids>"}}});
    settings::laodingImages.set(true);

    Promotion::instance()->callForLinks();
    ASSERT_TRUE(waitForRequests(*server_, 2));

    EXPECT_FALSE(settings::laodingImages.get());
    EXPECT_EQ(settings::rulesMetaResponce.get(), "NULL");
    EXPECT_EQ(settings::rulesExitMetaResponce.get(), "NULL");
    EXPECT_EQ(settings::useCase.get(), 2);
  }
}

TEST_F(PromotionTest, RefusedConnectionStopsLoading) {
  serve({});
  // Takes the address while the server still exists; the request then goes to a port that was
  // really in use and has just been closed.
  std::string base = server_->base();
  server_.reset();  // nothing listens there any more
  promosettings::serverBaseAddress.set(base);
  settings::laodingImages.set(true);

  Promotion::instance()->callForLinks();
  EXPECT_TRUE(waitFor([] { return !settings::laodingImages.get(); }));
  EXPECT_EQ(settings::rulesMetaResponce.get(), "NULL");
}

TEST_F(PromotionTest, AFailedFirstDownloadResetsTheExitRules) {
  serve({});
  const std::string exitRules = "<ids>a,b,c,d</ids><img>" + server_->url("/missing.png") + "</img>";
  // Without the last three fields these rules start no download, so the missing exit image is the
  // only one and its failure is the first to finish.
  const std::string startRules = "a=on|b=on|c=3|d=5|e=1|f=a.b";
  settings::downloadExitImageComplete.set(true);  // set before: the download resets it

  Promotion* promotion = Promotion::instance();
  stage::HttpResponse exitAnswer = answer(200, exitRules), startAnswer = answer(200, startRules);
  promotion->onHttpRequestCompleted(&exitAnswer);
  promotion->onHttpRequestCompleted2(&startAnswer);
  ASSERT_TRUE(waitFor([&] { return promotion->finishedDownloads() == 1; }));

  // The reset depends on the count of finished downloads, not on the kind of image: a first
  // failure clears the exit rules, here and for the thumbnail and ad cases of
  // ImagesBeyondTheirBoxAreRefusedAsFailedDownloads. The start rules stay.
  EXPECT_EQ(settings::rulesExitMetaResponce.get(), "NULL");
  EXPECT_FALSE(settings::downloadExitImageComplete.get());
  EXPECT_EQ(settings::rulesMetaResponce.get(), startRules);
}

TEST_F(PromotionTest, ASecondFinishedDownloadThatFailsResetsTheStartRules) {
  std::string png = pngBytes();
  serve({{"/exit.png", {200, png}}});
  const std::string exitRules = "<ids>a,b,c,d</ids><img>" + server_->url("/exit.png") + "</img>";
  const std::string startRules = "a=off|b=off|c=3|d=5|e=1|f=a.b|g=|h=p.q|i=" + server_->url("/missing.png");

  Promotion* promotion = Promotion::instance();
  stage::HttpResponse exitAnswer = answer(200, exitRules), startAnswer = answer(200, startRules);
  promotion->onHttpRequestCompleted(&exitAnswer);
  // Waiting here fixes the order. The exit image must be counted as the first download before the
  // ad starts, because a failure that comes second resets the start rules instead of the exit
  // rules.
  ASSERT_TRUE(waitFor([&] { return promotion->finishedDownloads() == 1; }));
  promotion->onHttpRequestCompleted2(&startAnswer);
  ASSERT_TRUE(waitFor([&] { return promotion->finishedDownloads() == 2; }));

  EXPECT_EQ(settings::rulesExitMetaResponce.get(), exitRules);
  EXPECT_TRUE(settings::downloadExitImageComplete.get());
  EXPECT_EQ(settings::rulesMetaResponce.get(), "NULL");
  EXPECT_FALSE(settings::downloadAdImageComplete.get());
}

TEST_F(PromotionTest, FieldsThatAreNotIntegersLeaveTheStoredMode) {
  settings::useCase.set(7);
  settings::load.set(8);
  settings::show.set(9);
  // The three number fields fail in different ways: a word, nothing at all and a fraction. Each
  // must leave its own setting alone, not write 0.
  stage::HttpResponse response = answer(200, "a=on|b=on|c=three|d=|e=1.5|f=a.b");

  Promotion::instance()->onHttpRequestCompleted2(&response);

  EXPECT_EQ(settings::useCase.get(), 7);
  EXPECT_EQ(settings::load.get(), 8);
  EXPECT_EQ(settings::show.get(), 9);
}

TEST_F(PromotionTest, AnImageAddressThatIsNotHttpIsRefusedAsAFailedDownload) {
  stage::HttpResponse response = answer(200, "<ids>a,b,c,d</ids><img>file:///etc/passwd</img>");

  Promotion::instance()->onHttpRequestCompleted(&response);
  // No server is started, so two frames suffice: the address is turned down without a transfer,
  // yet it counts as a finished download.
  frames(2);

  EXPECT_EQ(Promotion::instance()->finishedDownloads(), 1);
  EXPECT_FALSE(settings::downloadExitImageComplete.get());
  EXPECT_EQ(settings::rulesExitMetaResponce.get(), "NULL");
  EXPECT_FALSE(std::filesystem::exists(tempDir() + "exitImage.png"));
}

TEST_F(PromotionTest, EachImageIsFetchedOncePerProcess) {
  std::string png = pngBytes();
  serve({{"/exit.png", {200, png}}});
  stage::HttpResponse response = answer(200, "<ids>a,b,c,d</ids><img>" + server_->url("/exit.png") + "</img>");

  Promotion::instance()->onHttpRequestCompleted(&response);
  ASSERT_TRUE(waitFor([] { return settings::downloadExitImageComplete.get(); }));
  // Delivers the same rules again after the image is complete; settling then gives a second
  // request time to reach the server. The memory of what was fetched goes with the Promotion
  // instance, which is why the loops in other tests destroy it between cases.
  Promotion::instance()->onHttpRequestCompleted(&response);
  settle();

  EXPECT_EQ(server_->countOf("/exit.png"), 1);
}

// A PNG of w x h in one colour.
std::string solidPng(const std::string& path, int w, int h) {
  // The value 200 fills all four channels, alpha included; the colour does not matter, only the
  // dimensions do.
  std::vector<uint8_t> rgba(static_cast<size_t>(w) * static_cast<size_t>(h) * 4, 200);
  EXPECT_TRUE(stage::writePng(path, w, h, rgba));
  return promotest::fileBytes(path);
}

// A PNG signature and header declaring w x h, and a little data that is never decoded.
std::string claimedPng(int w, int h) {
  // PNG stores its numbers with the high byte first: 8192 is 0x2000 and becomes the bytes 00 00 20
  // 00.
  auto be = [](int v) {
    return std::string{char(v >> 24 & 0xFF), char(v >> 16 & 0xFF), char(v >> 8 & 0xFF), char(v & 0xFF)};
  };
  // 13 is the header's data length: 4 bytes of width, 4 of height and 5 more. Those five are given
  // with an explicit length because they contain zero bytes, at which a plain C string would end.
  // Filler stands where the checksum belongs, so the size has to be judged from the header fields
  // alone.
  return std::string("\x89PNG\r\n\x1a\n", 8) + be(13) + "IHDR" + be(w) + be(h) + std::string("\x08\x06\0\0\0", 5) +
         std::string(4000, 'z');
}

// Each downloaded image is bounded by its box, in pixels (read from the header before
// anything decodes it) and in bytes on the wire. What exceeds it is a failed download:
// the file is gone, the ready flag false, and the first failure resets the exit rules.
TEST_F(PromotionTest, ImagesBeyondTheirBoxAreRefusedAsFailedDownloads) {
  enum class Kind { Exit, Thumb, Ad };
  struct Case {
    const char* name;
    Kind kind;
    std::string body;
    // Also the text to look for in the log, so it has to match the downloader's message.
    const char* why;  // "" when the image is kept
  };
  std::string dir = tempDir();
  size_t exitBytes = Promotion::maxImageBytes(Promotion::kExitImageBox);
  // The first three cases sit exactly on their limits and must be kept; one more pixel in one
  // direction is refused. The "more bytes" case claims only 8 × 8, so its header passes, but its
  // body is 4029 bytes over the byte limit, which leaves the size of the transfer as the sole
  // reason.
  const Case cases[] = {
      {"exit image filling its box", Kind::Exit, solidPng(dir + "a.png", 400, 400), ""},
      {"thumbnail filling its box", Kind::Thumb, solidPng(dir + "b.png", 300, 300), ""},
      {"ad filling the screen", Kind::Ad, solidPng(dir + "c.png", 960, 640), ""},
      {"exit image a pixel too wide", Kind::Exit, solidPng(dir + "d.png", 401, 400), "401x400 image, more than its 400x400"},
      {"thumbnail a pixel too high", Kind::Thumb, solidPng(dir + "e.png", 300, 301), "300x301 image, more than its 300x300"},
      {"small file claiming 8192 x 8192", Kind::Ad, claimedPng(8192, 8192), "8192x8192 image, more than its 960x640"},
      {"more bytes than its box needs", Kind::Exit, claimedPng(8, 8) + std::string(exitBytes, 'p'), "larger than"},
      {"not a PNG", Kind::Thumb, "<html>moved</html>", "not a PNG"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new instance brings the download count back to zero and allows the same kind of image to
    // be fetched again.
    Promotion::destroyInstance();
    serve({{"/img.png", {200, c.body}}});
    std::string url = server_->url("/img.png");
    // Exactly one address is filled in per case, with the other image field left blank, so waiting
    // for one finished download is enough.
    stage::HttpResponse rules =
        c.kind == Kind::Exit ? answer(200, "<ids>a,b,c,d</ids><img>" + url + "</img>")
        : c.kind == Kind::Thumb ? answer(200, "a=on|b=on|c=1|d=5|e=1|f=a.b,c.d,e.f,g.h|g=" + url + "|h=p.q|i=")
                                : answer(200, "a=on|b=on|c=1|d=5|e=1|f=a.b,c.d,e.f,g.h|g=|h=p.q|i=" + url);
    const char* file = c.kind == Kind::Exit ? "exitImage.png" : c.kind == Kind::Thumb ? "newImage.png" : "adImage.png";
    auto ready = [&] {
      return c.kind == Kind::Exit ? settings::downloadExitImageComplete.get()
             : c.kind == Kind::Thumb ? settings::downloadThumbImageComplete.get()
                                     : settings::downloadAdImageComplete.get();
    };
    // A marker that only thumbnail and ad cases keep on success; an exit case overwrites it with
    // its own rules. The check below therefore compares with "NULL", not with this text.
    settings::rulesExitMetaResponce.set("kept");
    logs.clear();
    if (c.kind == Kind::Exit) {
      Promotion::instance()->onHttpRequestCompleted(&rules);
    } else {
      Promotion::instance()->onHttpRequestCompleted2(&rules);
    }
    ASSERT_TRUE(waitFor([] { return Promotion::instance()->finishedDownloads() == 1; }));
    bool kept = !*c.why;
    EXPECT_EQ(ready(), kept);
    EXPECT_EQ(std::filesystem::exists(dir + file), kept);
    EXPECT_EQ(settings::rulesExitMetaResponce.get() == "NULL", !kept);
    auto mentions = [&](const LogLine& l) { return l.message.find(c.why) != std::string::npos; };
    // An empty reason would be found in any log line, so the count is taken only for refused
    // images.
    if (!kept) {
      EXPECT_EQ(std::count_if(logs.begin(), logs.end(), mentions), 1);
    }
    // Cases of the same kind share a target file. Without this, the exit image kept by the first
    // case would still exist when the 401 pixel case checks that there is none.
    std::filesystem::remove(dir + file);
  }
}

TEST_F(PromotionTest, CallForLinksAsksOnlyForWhatIsMissing) {
  struct Case {
    bool exitReady, adReady, loading;
    int exitRequests, startRequests;
  };
  // Exit rules are requested unless the exit image is ready. Start rules are skipped only when the
  // ad is ready and loading is true: the last row has the ad ready but loading false, and still
  // asks once.
  for (Case c : {Case{false, false, false, 1, 1}, Case{true, false, true, 0, 1}, Case{false, true, true, 1, 0},
                 Case{true, true, false, 0, 1}}) {
    SCOPED_TRACE(testing::Message() << c.exitReady << c.adReady << c.loading);
    Promotion::destroyInstance();
    serve({});
    settings::downloadExitImageComplete.set(c.exitReady);
    settings::downloadAdImageComplete.set(c.adReady);
    settings::laodingImages.set(c.loading);

    Promotion::instance()->callForLinks();
    // The result is not checked because the counts below are stricter: the settling frames also
    // let a request too many arrive.
    waitForRequests(*server_, static_cast<size_t>(c.exitRequests + c.startRequests));

    EXPECT_EQ(server_->countOf(exitPath), c.exitRequests);
    EXPECT_EQ(server_->countOf(startPath), c.startRequests);
  }
}

TEST_F(PromotionTest, RulesRequestsCarryTheirTagAndTimeOut) {
  serve({{startPath, {200, "a=on"}}});
  std::string tag, body;
  requestPromotionText(server_->url(startPath), [&](const stage::HttpResponse* response) {
    // Copies both texts inside the callback, so the checks do not depend on how long the response
    // object lives.
    tag = response->getTag();
    body = response->getResponseText();
  });
  ASSERT_TRUE(waitFor([&] { return !body.empty(); }));
  EXPECT_EQ(tag, "Get Response");
  EXPECT_EQ(stage::HttpClient::getInstance()->getTimeoutForConnect(), 4);
}

TEST_F(PromotionTest, AStalledAnswerEndsAsAFailedAnswerAtTheReadTimeOut) {
  serve({{startPath, promotest::kHeldBack}});
  bool done = false;
  // Starts at -1 so that the 0 expected below can only have come from the callback.
  long code = -1;
  requestPromotionText(server_->url(startPath), [&](const stage::HttpResponse* response) {
    done = true;
    code = response->getResponseCode();
  });
  ASSERT_TRUE(waitFor([&] { return done; }, 8));  // the server holds its answer far longer
  EXPECT_EQ(code, 0);
}

// A rules answer counts only when whole and within Promotion::kMaxRulesBytes: one cut
// off, trickling past the read time-out, never ending, or small on the wire but huge
// once unpacked is a failed answer, and the stored rules and mode stay as they were.
TEST_F(PromotionTest, OnlyAWholeRulesAnswerWithinItsLimitIsTaken) {
  using Mode = testsupport::Reply::Mode;
  const std::string rules = "a=on|b=on|c=3|d=5|e=1|f=a.b,c.d,e.f,g.h|g=|h=|i=";
  // "|pad=" is 5 bytes, so rules, label and filler add up to exactly kMaxRulesBytes. The padding
  // is a tenth field, which the parser ignores, so this text must act just like the short one.
  const std::string longest = rules + "|pad=" + std::string(Promotion::kMaxRulesBytes - rules.size() - 5, 'p');
  // Also used for the valid gzip case, since it is the way to set an encoding. For Trickle the
  // pause matters: the 48 bytes of rules at half a second each take about 24 s, beyond the 8 s
  // allowed below, so a limit that starts anew with each byte would not end it in time.
  auto hostile = [](Mode mode, std::string body, std::string encoding = "") {
    testsupport::Reply reply{200, std::move(body), mode};
    reply.encoding = std::move(encoding);
    reply.pause = std::chrono::milliseconds(500);
    return reply;
  };
  struct Case {
    const char* name;
    testsupport::Reply reply;
    bool taken;
  };
  const Case cases[] = {
      {"whole", {200, rules}, true},
      {"exactly the limit", {200, longest}, true},
      {"gzip, whole", hostile(Mode::Answer, testsupport::gzipped(rules), "gzip"), true},
      {"a byte over the limit", {200, longest + "p"}, false},
      {"cut off before its stated length", {200, rules, Mode::CutBody, 4}, false},
      {"chunked without its last chunk", hostile(Mode::CutChunked, rules), false},
      {"a byte every 0.5 s, past the read time-out", hostile(Mode::Trickle, rules), false},
      {"never ending", hostile(Mode::Endless, rules + "|"), false},
      {"16 KB of gzip unpacking to 16 MB", hostile(Mode::Answer, testsupport::gzipped(std::string(16 << 20, 'a')), "gzip"),
       false},
  };
  // Valid rules with mode 4 where the served ones say 3, so both the stored text and useCase tell
  // whether the answer was taken.
  const std::string before = "a=off|b=off|c=4|d=6|e=2";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Promotion::destroyInstance();
    serve({{startPath, c.reply}});
    settings::rulesMetaResponce.set(before);
    settings::useCase.set(4);
    settings::laodingImages.set(true);
    bool done = false;
    requestPromotionText(server_->url(startPath), [&](const stage::HttpResponse* response) {
      Promotion::instance()->onHttpRequestCompleted2(response);
      // Set only after the downloader has handled the answer, so the checks below see its finished
      // state.
      done = true;
    });
    ASSERT_TRUE(waitFor([&] { return done; }, 8));

    const std::string stored = settings::rulesMetaResponce.get();
    EXPECT_EQ(stored == before, !c.taken);
    EXPECT_LE(stored.size(), Promotion::kMaxRulesBytes);
    EXPECT_EQ(settings::useCase.get(), c.taken ? 3 : 4);
    // A taken answer leaves loading on, while a failed one switches it off.
    EXPECT_EQ(settings::laodingImages.get(), c.taken);
    if (c.taken) {
      // Compares only the beginning, so that one check fits both the plain rules and the padded
      // text.
      EXPECT_EQ(stored.substr(0, rules.size()), rules);
    }
  }
}

TEST_F(PromotionTest, StorePagesOpenOnlyForPackageNames) {
  EXPECT_TRUE(openStorePage("net.quillfen.Other"));
  EXPECT_FALSE(openStorePage("x&referrer=evil"));
  // The whole list is compared, so the refused id must have opened nothing; this relies on SetUp
  // clearing the opened addresses.
  EXPECT_EQ(opened(), std::vector<std::string>{"market://details?id=net.quillfen.Other"});
  EXPECT_TRUE(logged("store id \"x&referrer=evil\" is not a package name: not opened"));
}
