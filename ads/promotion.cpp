// promotion.cpp: the promotion downloader — rules requests, their answers, the three
// one-shot image downloads and their completions; the store-page opener.
// Depends on: ads/promotion.h, ads/promotion_settings.h, ads/rules_parsing.h,
//        framework/settings_keys.h, framework/game_log.h, framework/parental_gate.h (store
//        pages), stage/http.h, stage/downloader.h, stage/file_utils.h, stage/image.h.
#include "ads/promotion.h"

#include <cstdio>

#include "ads/promotion_settings.h"
#include "framework/game_log.h"
#include "framework/parental_gate.h"
#include "framework/settings_keys.h"
#include "stage/downloader.h"
#include "stage/file_utils.h"
#include "stage/host.h"
#include "stage/http.h"
#include "stage/image.h"
#include "stage/user_default.h"

namespace {

// Set by instance() and cleared by destroyInstance(). The asynchronous call-backs test this
// pointer instead of capturing an object, so an answer that arrives after the instance is gone is
// dropped.
Promotion* sharedPromotion = nullptr;

// Why a downloaded file may not be shown in `box`, or "" when it may.
std::string refusal(const std::string& path, Promotion::ImageBox box) {
  std::optional<stage::PixelSize> size = stage::readPngSize(path);
  if (!size) return "not a PNG";
  // Both sides must fit and the limits are inclusive: in the 400x400 exit box a 400x400 image
  // passes, while 401x10 is refused although it has fewer pixels.
  if (size->width <= box.width && size->height <= box.height) return "";
  return "a " + std::to_string(size->width) + "x" + std::to_string(size->height) + " image, more than its " +
         std::to_string(box.width) + "x" + std::to_string(box.height) + " box";
}

}  // namespace

bool openStorePage(const std::string& id) {
  // The id may come from the server's rules. Only letters, digits, "_" and "." get through, so an
  // id cannot add parameters of its own to the store address.
  std::optional<std::string> address = promo::storePageAddress(id);
  if (!address) {
    gameLog("store id \"%s\" is not a package name: not opened", id.c_str());
    return false;
  }
  parentalgate::openURL(*address);
  return true;
}

// Both rules texts are stored whole, one value each, so raising kMaxRulesBytes past the store's
// limit must stop the build.
static_assert(Promotion::kMaxRulesBytes <= stage::UserDefault::kMaxValueBytes, "the rules fit in the store");

bool isRulesAnswer(const stage::HttpResponse* response) {
  // The null test comes first because an empty address reports its answer as null, and the later
  // tests dereference the pointer.
  return response && response->isSucceed() && response->getResponseCode() == 200 &&
         response->getResponseData().size() <= Promotion::kMaxRulesBytes;
}

void requestPromotionText(const std::string& address, std::function<void(const stage::HttpResponse*)> done) {
  if (address.empty()) {
    // Runs done before this function returns, so a caller must have its own state ready before it
    // calls.
    done(nullptr);
    return;
  }
  stage::HttpClient* client = stage::HttpClient::getInstance();
  client->setTimeoutForConnect(Promotion::kConnectTimeoutSeconds);
  // The exit dialogs register their back key only once this answers: bound the wait.
  client->setTimeoutForRead(Promotion::kReadTimeoutSeconds);
  stage::HttpRequest request;
  request.url = address;
  request.tag = Promotion::kRequestTag;
  request.maxBytes = Promotion::kMaxRulesBytes;
  // The pointer refers to the call-back's argument, so done must copy what it needs and not keep
  // the pointer.
  request.callback = [done = std::move(done)](const stage::HttpResponse& response) { done(&response); };
  client->send(request);
}

Promotion* Promotion::instance() {
  if (!sharedPromotion) sharedPromotion = new Promotion();
  return sharedPromotion;
}

void Promotion::destroyInstance() {
  // Deleting null does nothing, so a repeated call is harmless. A later instance() starts with
  // fresh counters and started flags, and may download each image again.
  delete sharedPromotion;
  sharedPromotion = nullptr;
}

Promotion::~Promotion() {
  // The call-backs are detached before cancelAll because sharedPromotion is still set while the
  // destructor runs: a completion reported during the cancel would otherwise reach an object being
  // destroyed.
  if (downloader_) {
    downloader_->onSuccess = nullptr;
    downloader_->onError = nullptr;
    downloader_->onProgress = nullptr;
    downloader_->cancelAll();
  }
}

Promotion::ImageBox Promotion::boxFor(const std::string& batchName) {
  if (batchName == kExitBatch) return kExitImageBox;
  if (batchName == kThumbBatch) return kThumbImageBox;
  // Any other batch name gets the ad's box, the largest of the three.
  return kAdImageBox;
}

size_t Promotion::maxImageBytes(ImageBox box) {
  constexpr size_t kChunkRoom = 64 * 1024;
  // For the 300x300 thumbnail: 300 rows of 1 + 4 * 300 = 1201 bytes make 360300, and the 65536 of
  // chunk room brings the limit to 425836.
  size_t rows = size_t(box.height), rowBytes = 1 + 4 * size_t(box.width);  // a filter byte per row
  return rows * rowBytes + kChunkRoom;
}

void Promotion::callForLinks() {
  if (!settings::downloadExitImageComplete.get()) {
    requestPromotionText(promosettings::exitRulesAddress(), [](const stage::HttpResponse* response) {
      if (sharedPromotion) sharedPromotion->onHttpRequestCompleted(response);
    });
  }
  // Both flags must be true to skip the request. With an empty server address the exit branch
  // above has already completed and set laodingImages to false, so this test then passes even when
  // the ad is ready.
  if (!(settings::downloadAdImageComplete.get() && settings::laodingImages.get())) {
    requestPromotionText(promosettings::startRulesAddress(), [](const stage::HttpResponse* response) {
      if (sharedPromotion) sharedPromotion->onHttpRequestCompleted2(response);
    });
  }
}

void Promotion::onHttpRequestCompleted(const stage::HttpResponse* response) {
  if (!isRulesAnswer(response)) {
    settings::laodingImages.set(false);
    return;
  }
  std::string text = response->getResponseText();
  settings::rulesExitMetaResponce.set(text);
  exitRules_ = promo::parseExitRules(text);
  // Reads exitRules_, so it must follow the parse. It is called even when the text held no image
  // address; the download is then refused and counted as failed.
  downLoadImageExit();
}

void Promotion::onHttpRequestCompleted2(const stage::HttpResponse* response) {
  if (!isRulesAnswer(response)) {
    settings::laodingImages.set(false);
    return;
  }
  std::string text = response->getResponseText();
  settings::rulesMetaResponce.set(text);
  startRules_ = promo::parseStartRules(text);
  // A value that is not a decimal integer leaves the stored one as it was.
  if (startRules_.useCase) settings::useCase.set(*startRules_.useCase);
  if (startRules_.load) settings::load.set(*startRules_.load);
  if (startRules_.show) settings::show.set(*startRules_.show);
  // An empty address is skipped here, which leaves the started flag unset, so a later answer can
  // still start that image.
  if (!startRules_.thumbImageAddress.empty()) downLoadImageThumb();
  if (!startRules_.adImageAddress.empty()) downLoadImagePro();
}

void Promotion::downLoadImageExit() {
  if (exitStarted_) return;
  // Set before the outcome is known and not cleared on failure, so this instance does not retry; a
  // later rules answer replaces exitRules_ but fetches no second image.
  exitStarted_ = true;
  settings::downloadExitImageComplete.set(false);
  settings::exitImagePath.set(stage::FileUtils::getInstance()->getWritablePath() + kExitImageFile);
  downloadImageFromUrl(exitRules_.imageAddress, kExitImageFile, kExitBatch);
}

void Promotion::downLoadImagePro() {
  if (promotionStarted_) return;
  promotionStarted_ = true;
  settings::downloadAdImageComplete.set(false);
  settings::adImagePath.set(stage::FileUtils::getInstance()->getWritablePath() + kAdImageFile);
  downloadImageFromUrl(startRules_.adImageAddress, kAdImageFile, kPromotionBatch);
}

void Promotion::downLoadImageThumb() {
  if (thumbStarted_) return;
  thumbStarted_ = true;
  // Lowered before the transfer starts and raised only by successCallback. errorCallback does not
  // touch this flag, so after a failure it stays false from here.
  settings::downloadThumbImageComplete.set(false);
  settings::newImagePath.set(stage::FileUtils::getInstance()->getWritablePath() + kThumbImageFile);
  downloadImageFromUrl(startRules_.thumbImageAddress, kThumbImageFile, kThumbBatch);
}

void Promotion::downloadImageFromUrl(const std::string& address, const std::string& fileName,
                                     const std::string& batchName) {
  std::string path = stage::FileUtils::getInstance()->getWritablePath() + fileName;
  if (!promo::isWebAddress(address)) {
    gameLog("promotion image address \"%s\" is not http(s): not downloaded", address.c_str());
    stage::DownloadError refused;
    refused.url = address;
    refused.path = path;
    refused.batchName = batchName;
    refused.message = "not an http(s) address";
    // Reported within this call, through the same path as a transport failure, so the refusal
    // counts in finishedDownloads_.
    errorCallback(refused);
    return;
  }
  // One downloader serves all three images, with its call-backs installed once; the batch name
  // tells the completions apart.
  if (!downloader_) {
    downloader_ = stage::Downloader::create(kConnectTimeoutSeconds);
    downloader_->onSuccess = [](const std::string& url, const std::string& file, const std::string& batch) {
      if (sharedPromotion) sharedPromotion->successCallback(url, file, batch);
    };
    downloader_->onError = [](const stage::DownloadError& error) {
      if (sharedPromotion) sharedPromotion->errorCallback(error);
    };
    downloader_->onProgress = [](double total, double done, const std::string& url, const std::string& batch) {
      if (sharedPromotion) sharedPromotion->progressCallback(total, done, url, batch);
    };
  }
  settings::laodingImages.set(true);
  downloader_->downloadAsync({stage::DownloadUnit{address, path, maxImageBytes(boxFor(batchName))}}, batchName);
}

void Promotion::successCallback(const std::string& address, const std::string& path, const std::string& batchName) {
  // The size is checked before any ready flag is raised, so a refused file is never announced as
  // ready.
  if (std::string why = refusal(path, boxFor(batchName)); !why.empty()) {
    std::remove(path.c_str());
    // errorCallback does the counting for a refused file; returning afterwards keeps it from being
    // counted twice.
    errorCallback(stage::DownloadError{address, path, batchName, why, 0});
    return;
  }
  ++finishedDownloads_;
  if (batchName == kExitBatch) settings::downloadExitImageComplete.set(true);
  if (batchName == kPromotionBatch) settings::downloadAdImageComplete.set(true);
  if (batchName == kThumbBatch) settings::downloadThumbImageComplete.set(true);
}

void Promotion::errorCallback(const stage::DownloadError& error) {
  ++finishedDownloads_;
  gameLog("promotion download %s failed: %s", error.batchName.c_str(), error.message.c_str());
  if (finishedDownloads_ == 1) {
    settings::rulesExitMetaResponce.set("NULL");
    settings::downloadExitImageComplete.set(false);
  } else if (finishedDownloads_ == 2) {
    settings::rulesMetaResponce.set("NULL");
    settings::downloadAdImageComplete.set(false);
  }
}

// The ready flags depend on the completions alone, so progress needs no handling.
void Promotion::progressCallback(double, double, const std::string&, const std::string&) {}
