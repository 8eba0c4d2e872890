// The road of one photo, stage by stage: from a 4000 × 3000 camera JPEG in the photo folder
// to the effects screen ready (target under 400 ms), switching the previewed effect (under
// 30 ms), and publishing a 640-point photo to the local service (album write, thumbnail,
// multipart upload: under 150 ms). Also a hostile progressive JPEG, which must fail at once.
// Run it from the release build: build/release/bench/upload/upload_benchmark
#include "ServiceContext.h"
#include "TendrilService.h"
#include "net/JsonParser.h"
#include "net/LoginState.h"
#include "platform/device/PhotoLibrary.h"
#include "platform/foundation/AppHome.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/Files.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/graphics/CodecFixtures.h"
#include "platform/graphics/ExifBlock.h"
#include "platform/graphics/ImageCodec.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/testing/ScreenTester.h"
#include "support/TempFolder.h"
#include "upload/LocalAlbum.h"
#include "upload/MultipartForm.h"
#include "upload/PhotoIntake.h"
#include "upload/PhotoUpload.h"
#include "upload/screens/RenderViewController.h"

#include <benchmark/benchmark.h>
#include <httplib.h>

#include <memory>
#include <random>

using namespace tendril;
using namespace tendril::platform;

namespace {

// A camera-like picture: soft gradients with fine noise, so it compresses like a photo
// (a few megabytes at quality 0.9), not like a flat test card.
Image cameraLike(int width, int height) {
    Image image(width, height);
    std::minstd_rand noise(7);
    std::uint8_t* p = image.pixels();
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x, p += 4) {
            const int n = static_cast<int>(noise() % 24) - 12;
            p[0] = static_cast<std::uint8_t>(std::clamp(x * 200 / width + 30 + n, 0, 255));
            p[1] = static_cast<std::uint8_t>(std::clamp(y * 180 / height + 40 + n, 0, 255));
            p[2] = static_cast<std::uint8_t>(std::clamp(((x + y) / 16) % 120 + 90 + n, 0, 255));
            p[3] = 255;
        }
    return image;
}

// Everything the benchmarks share: an app home, the photo folder with the camera JPEG, and
// the local service with a signed-in account.
struct Setting {
    testing::TempFolder home;
    testing::TempFolder pictures;
    testing::TempFolder serviceData;
    std::unique_ptr<service::TendrilService> service;
    std::string reference;
    std::size_t jpegBytes = 0;

    Setting() {
        AppHome::current().configure(home.path());
        UserDefaults::resetStandard();
        const std::string jpeg =
            testing::withExif(encodeJpeg(cameraLike(4000, 3000), 0.9).value(), 1, "2012:05:03 14:20:00");
        jpegBytes = jpeg.size();
        const auto file = pictures.path() / "camera.jpg";
        if (!files::writeAtomically(file, jpeg)) std::abort();
        reference = PhotoLibrary(pictures.path()).referenceFor(file);

        service::ServiceConfig config;
        config.port = 0;
        config.dataFolder = serviceData.path();
        config.hashStrength = service::HashStrength::Minimal;
        service = std::make_unique<service::TendrilService>(config);
        if (!service->start()) std::abort();
        const std::string base = "http://127.0.0.1:" + std::to_string(service->port());
        Bundle::main().setString("SERVICE", base);
        httplib::Client client("127.0.0.1", service->port());
        httplib::Params params{{"appid", config.appid},
                               {"token", config.token},
                               {"username", "benchmark"},
                               {"password", "secret99"},
                               {"email", "bench@example.com"}};
        JsonValue reply = JsonParser().objectWithString(client.Post("/api/register", params)->body);
        LoginState login;
        login.setSid(reply["sid"].text());
        login.setUserid(reply["userid"].text());
        login.setUsername("benchmark");
    }
};

Setting& setting() {
    static Setting* shared = new Setting;
    return *shared;
}

PickedPicture pickCamera() {
    auto picked = PhotoLibrary(setting().pictures.path()).pick(setting().reference);
    if (!picked) std::abort();
    return picked.value();
}

// Intake stage 1: the picker reads, decodes and reads the EXIF of the tapped picture.
void BM_Intake1_PickAndDecode_4000x3000(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(pickCamera());
    state.counters["jpeg_MB"] = static_cast<double>(setting().jpegBytes) / 1e6;
}
BENCHMARK(BM_Intake1_PickAndDecode_4000x3000)->Unit(benchmark::kMillisecond);

// Intake stage 2: upright, dated (asset lookup) and scaled to 640 on the shorter side.
void BM_Intake2_UprightDateAndScale(benchmark::State& state) {
    const PickedPicture picked = pickCamera();
    const PhotoLibrary library(setting().pictures.path());
    for (auto _ : state) benchmark::DoNotOptimize(takeInPicture(picked, library));
}
BENCHMARK(BM_Intake2_UprightDateAndScale)->Unit(benchmark::kMillisecond);

// Intake stage 3: the effects screen pushed and loaded, its five thumbnails rendered.
void BM_Intake3_EffectsScreenReady(benchmark::State& state) {
    const PhotoLibrary library(setting().pictures.path());
    const TakenPhoto taken = takeInPicture(pickCamera(), library);
    ScreenTester screen;
    for (auto _ : state) {
        auto render = std::make_shared<RenderViewController>(taken.picture);
        screen.show(std::make_shared<NavigationController>(render));
        // Ready when every strip thumbnail came back from the workers.
        for (int tag = 1; tag < 5;) {
            auto* thumbnail = render->effectButton(tag).viewWithTag(RenderViewController::thumbnailTag);
            if (static_cast<ImageView*>(thumbnail)->image()->scale() == 2.0f) {
                ++tag;
            } else {
                screen.settle();
            }
        }
    }
}
BENCHMARK(BM_Intake3_EffectsScreenReady)->Unit(benchmark::kMillisecond)->UseRealTime();

// The whole intake: tap on the picture to the effects screen ready.
void BM_Intake_Total_4000x3000(benchmark::State& state) {
    const PhotoLibrary library(setting().pictures.path());
    ScreenTester screen;
    for (auto _ : state) {
        const TakenPhoto taken = takeInPicture(pickCamera(), library);
        auto render = std::make_shared<RenderViewController>(taken.picture);
        screen.show(std::make_shared<NavigationController>(render));
        for (int tag = 1; tag < 5;) {
            auto* thumbnail = render->effectButton(tag).viewWithTag(RenderViewController::thumbnailTag);
            if (static_cast<ImageView*>(thumbnail)->image()->scale() == 2.0f) {
                ++tag;
            } else {
                screen.settle();
            }
        }
    }
}
BENCHMARK(BM_Intake_Total_4000x3000)->Unit(benchmark::kMillisecond)->UseRealTime();

// Switching the previewed effect on the effects screen of the scaled camera picture.
void BM_EffectSwitch(benchmark::State& state) {
    const int tag = static_cast<int>(state.range(0));
    const TakenPhoto taken = takeInPicture(pickCamera(), PhotoLibrary(setting().pictures.path()));
    ScreenTester screen;
    auto render = std::make_shared<RenderViewController>(taken.picture);
    screen.show(std::make_shared<NavigationController>(render));
    for (auto _ : state) {
        render->doRender(tag);
        render->doRender(0);
    }
    state.SetLabel(std::to_string(taken.picture->pixelWidth()) + "x" +
                   std::to_string(taken.picture->pixelHeight()));
}
BENCHMARK(BM_EffectSwitch)->DenseRange(1, 4)->Unit(benchmark::kMillisecond);

// The picture the describe screen publishes, rendered at full size on "保存".
void BM_EffectFullSizeOnSave(benchmark::State& state) {
    const TakenPhoto taken = takeInPicture(pickCamera(), PhotoLibrary(setting().pictures.path()));
    EffectEditor editor(taken.picture, 640);
    editor.choose(3);
    for (auto _ : state) benchmark::DoNotOptimize(editor.finalPicture());
}
BENCHMARK(BM_EffectFullSizeOnSave)->Unit(benchmark::kMillisecond);

const Image& photo640() {
    static const Image picture = cameraLike(853, 640);
    return picture;
}

PhotoDraft draft() { return {"宝宝第一次走路", "北京", "2012-05-03 14:20:00", 853, 640}; }

// Publish stage 1: the full JPEG and its thumbnail into the local album.
void BM_Publish1_AlbumWrite(benchmark::State& state) {
    for (auto _ : state) {
        const std::string name = LocalAlbum::newPhotoFileName();
        if (!LocalAlbum::writePhoto(name, photo640(), 1.0)) state.SkipWithError("album write failed");
        state.PauseTiming();
        (void)files::removeItem(LocalAlbum::directory() / name);
        (void)files::removeItem(LocalAlbum::directory() / LocalAlbum::thumbnailName(name));
        state.ResumeTiming();
    }
}
BENCHMARK(BM_Publish1_AlbumWrite)->Unit(benchmark::kMillisecond);

// Publish stage 2: the multipart body.
void BM_Publish2_MultipartBody(benchmark::State& state) {
    const Bytes jpeg = encodeJpeg(photo640(), 1.0).value();
    PostDictionary fields{{"appid", FormValue::text("a")},
                          {"token", FormValue::text("t")},
                          {"desc", FormValue::text("宝宝")},
                          {"shoottime", FormValue::text("2012-05-03")},
                          {"photo", FormValue::jpeg(jpeg)}};
    for (auto _ : state)
        benchmark::DoNotOptimize(generateFormDataFromPostDictionary(fields, chooseBoundary(fields)));
    state.counters["body_KB"] = static_cast<double>(jpeg.size()) / 1e3;
}
BENCHMARK(BM_Publish2_MultipartBody)->Unit(benchmark::kMillisecond);

// Publish stage 3: the upload call to the local service and its answer.
void BM_Publish3_UploadCall(benchmark::State& state) {
    const Bytes jpeg = encodeJpeg(photo640(), 1.0).value();
    for (auto _ : state) {
        if (!PhotoUpload::send(draft(), jpeg).succeeded()) state.SkipWithError("upload failed");
    }
}
BENCHMARK(BM_Publish3_UploadCall)->Unit(benchmark::kMillisecond)->UseRealTime();

// The whole publish: album write, pending record, upload, the picture moved into the cache.
void BM_Publish_Total_640(benchmark::State& state) {
    StoreStack stack(AppHome::current().documents() / "Tendril.sqlite");
    Database database(stack);
    for (auto _ : state) {
        if (!PhotoUpload(database).publish(photo640(), 1.0, draft()).succeeded())
            state.SkipWithError("publish failed");
    }
}
BENCHMARK(BM_Publish_Total_640)->Unit(benchmark::kMillisecond)->UseRealTime();

// A 2000 × 1500 progressive JPEG followed by 20,000 empty scans (about 200 KB): refused.
void BM_HostileProgressiveJpeg_20000Scans(benchmark::State& state) {
    const std::string hostile = testing::withEmptyScans(testing::progressiveJpeg(2000, 1500), 20000);
    DecodeOptions options;
    options.maxJpegScans = static_cast<int>(state.range(0));
    for (auto _ : state) {
        const bool decoded = decodeImage(hostile, options).ok();
        if (decoded && options.maxJpegScans < 20000) state.SkipWithError("decoded past the scan limit");
    }
    state.counters["file_KB"] = static_cast<double>(hostile.size()) / 1e3;
}
BENCHMARK(BM_HostileProgressiveJpeg_20000Scans)->Arg(100)->Unit(benchmark::kMillisecond);
// For comparison, the same file with the limit out of the way (what it cost before it).
BENCHMARK(BM_HostileProgressiveJpeg_20000Scans)->Arg(20001)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
