// promotion.h: the process-wide promotion downloader.
// Holds: Promotion — fetches the start rules and the exit rules from the maker's server
//        (tag "Get Response", 4 s connect time-out, 4 s for the whole answer), caches their text in the store
//        ("rulesMetaResponce", "rulesExitMetaResponce"), stores "useCase", "load" and
//        "show", and downloads the exit image, the promotion ad and the new-apps thumbnail
//        into the writable folder, each at most once per process, in batches of one
//        ("exitLoader", "promotionLoader", "thumbLoader"). Both download completions count
//        the finished downloads; a failure resets the exit rules (count 1) or the start
//        rules (count 2). A successful download sets its ready flag true and leaves it so.
//        openStorePage, the one way the game opens a promoted app's store page (through
//        parentalgate::openURL).
// With an empty server address no request is sent: the no-answer path runs at once.
// A rules answer counts only when it is whole (the transfer completed: as long as its
// stated length, no transport error, within the time-out), has status 200 and at most
// kMaxRulesBytes decoded bytes (the request is cut off past them); anything else takes
// the failure path and the stored rules stay as they were.
// The images are decoded only where they are shown (an image that does not decode leaves
// its place as it was). Each download is bounded before that: its bytes on the wire, and
// the pixel size its PNG header declares, to what its place on screen needs (ImageBox);
// a larger one is removed and counts as a failed download, so the default layout stays.
// Depends on: ads/rules_parsing.h, ads/promotion_settings.h, framework/settings_keys.h,
//        stage/http.h, stage/downloader.h, stage/host.h, stage_assets (FileUtils, readPngSize).
#pragma once
#include <cstddef>
#include <functional>
#include <memory>
#include <string>

#include "ads/rules_parsing.h"

namespace stage {
class Downloader;
class HttpResponse;
struct DownloadError;
}  // namespace stage

// Opens "market://details?id=" + id (behind the parents' gate when the host asks for it)
// when id is a package name; logs and opens nothing otherwise. Returns whether id was one.
bool openStorePage(const std::string& id);

// Sends a GET with the tag "Get Response", a 4 s connect time-out, 4 s for the whole
// transfer and a body of at most Promotion::kMaxRulesBytes, so a server that accepts but
// stalls, or sends without end, ends as a failed answer within a few seconds; `done` gets
// the answer, or null at once (no request) when the address is empty.
void requestPromotionText(const std::string& address, std::function<void(const stage::HttpResponse*)> done);

// True for an answer the rules may be taken from: whole, status 200, within kMaxRulesBytes.
bool isRulesAnswer(const stage::HttpResponse* response);

class Promotion {
 public:
  static Promotion* instance();  // created on first call
  static void destroyInstance();  // tests: drops the downloader and every pending call-back

  // Asks for the exit rules unless the exit image is ready, and for the start rules unless
  // the promotion image is ready and images are loading.
  void callForLinks();

  // Completions: exit rules, start rules. Null means no answer.
  void onHttpRequestCompleted(const stage::HttpResponse* response);
  void onHttpRequestCompleted2(const stage::HttpResponse* response);

  // One download each, at most once per process.
  void downLoadImageExit();
  void downLoadImagePro();
  void downLoadImageThumb();
  // Starts a batch of one file (writable folder + fileName) and stores "laodingImages" = true.
  // Addresses other than http(s) are refused and count as a failed download.
  void downloadImageFromUrl(const std::string& address, const std::string& fileName,
                            const std::string& batchName);

  void successCallback(const std::string& address, const std::string& path, const std::string& batchName);
  void errorCallback(const stage::DownloadError& error);
  void progressCallback(double total, double downloaded, const std::string& address,
                        const std::string& batchName);

  // State, for tests.
  int finishedDownloads() const { return finishedDownloads_; }
  const promo::StartRules& startRules() const { return startRules_; }
  const promo::ExitRules& exitRules() const { return exitRules_; }

  // The most pixels a downloaded image may have. The thumbnail's and the exit image's
  // cells are addressed in pixels, so more would never be shown; the ad is drawn over its
  // box, which lies inside the 960 x 640 design screen.
  struct ImageBox {
    int width, height;
  };
  static constexpr ImageBox kThumbImageBox{300, 300};
  static constexpr ImageBox kExitImageBox{400, 400};
  static constexpr ImageBox kAdImageBox{960, 640};
  static ImageBox boxFor(const std::string& batchName);
  // Bytes on the wire for a PNG within `box`: every pixel stored uncompressed, with room
  // for the format's own chunks.
  static size_t maxImageBytes(ImageBox box);

  // The most bytes a rules answer may have, decoded. The real rules are a few hundred
  // bytes (nine short fields with two image addresses; four ids and an address); this
  // leaves them twenty times that and more, and is all the store ever gets of them.
  static constexpr size_t kMaxRulesBytes = 16 * 1024;
  static constexpr const char* kRequestTag = "Get Response";
  static constexpr int kConnectTimeoutSeconds = 4;
  static constexpr int kReadTimeoutSeconds = 4;
  static constexpr const char* kExitImageFile = "exitImage.png";
  static constexpr const char* kAdImageFile = "adImage.png";
  static constexpr const char* kThumbImageFile = "newImage.png";
  static constexpr const char* kExitBatch = "exitLoader";
  static constexpr const char* kPromotionBatch = "promotionLoader";
  static constexpr const char* kThumbBatch = "thumbLoader";

  ~Promotion();

 private:
  Promotion() = default;
  void startDownload(bool& started, const std::string& address, const char* fileName,
                     const char* batchName);

  std::shared_ptr<stage::Downloader> downloader_;
  int finishedDownloads_ = 0;
  bool exitStarted_ = false, promotionStarted_ = false, thumbStarted_ = false;
  promo::StartRules startRules_;
  promo::ExitRules exitRules_;
};
