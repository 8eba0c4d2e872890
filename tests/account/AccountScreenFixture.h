#pragma once

#include "model/Database.h"
#include "model/RecordsFromReplies.h"
#include "net/JsonParser.h"
#include "net/LoginState.h"
#include "net/ServiceCall.h"
#include "platform/foundation/Files.h"
#include "platform/foundation/RunLoop.h"
#include "platform/graphics/Canvas.h"
#include "platform/graphics/ImageCodec.h"
#include "platform/net/UrlLoader.h"
#include "platform/ui/AlertPanel.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TableView.h"
#include "platform/ui/testing/ScreenTester.h"
#include "support/LocalService.h"
#include "support/ScreenTestApp.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>

namespace tendril::testing {

// The account screens against the real local service with its demo families: a fresh
// home, a signed-in demo parent, the screen under test on a navigation stack.
class AccountScreenTest : public ::testing::Test {
protected:
    AccountScreenTest() { unsetenv("TENDRIL_OFFLINE"); }
    ~AccountScreenTest() override {
        platform::AlertQueue::shared().clear();
        unsetenv("TENDRIL_PICTURES");
    }

    // Signs in as the sign-in screen does: the login state in user defaults and the
    // account row in the store. Answers the sign-in reply.
    JsonValue signIn(const std::string& userName, const std::string& password = "tendril123") {
        ServiceReply reply = ServiceCall("URL_LOGIN", CommonFields::AppOnly)
                                 .field("registflg", "1")
                                 .field("username", userName)
                                 .field("password", password)
                                 .startSynchronous();
        EXPECT_TRUE(reply.succeeded()) << userName << ": " << reply.failureMessage();
        const JsonValue& answer = reply.reply;
        LoginState state;
        state.setSid(answer["sid"].text());
        state.setUserid(answer["userid"].text());
        state.setBabyid(answer["babyid"].text());
        state.setUsername(userName);
        state.setPassword(password);
        state.setEmail(answer["email"].text());
        state.setPhoto(answer["photo"].text());
        state.setFirstLogin(answer["firstLogin"].text());
        state.setAlbumEncryption(answer["albumEncryption"].text());
        state.synchronize();
        database().updateLoginInfo(records::loginInfoFromReply(answer, userName, password));
        return answer;
    }

    // Shows `root` at the bottom of a navigation stack and lets it load and appear.
    std::shared_ptr<platform::NavigationController> show(std::shared_ptr<platform::ViewController> root) {
        navigation_ = std::make_shared<platform::NavigationController>(std::move(root));
        screen_.show(navigation_);
        screen_.advance(1);
        return navigation_;
    }
    // Pushes `screen` over what is shown and lets it appear.
    void push(std::shared_ptr<platform::ViewController> screen) {
        navigation_->pushViewController(std::move(screen), false);
        screen_.advance(1);
    }
    std::string topName() const {
        auto* top = navigation_ ? navigation_->topViewController() : nullptr;
        return top ? top->className() : "";
    }

    // Taps row `row` of `section` of a table on screen.
    bool tapRow(platform::TableView& table, int section, int row) {
        table.scrollToRow({section, row}, false);
        screen_.settle();
        auto* cell = table.cellForRow({section, row});
        if (!cell) return false;
        bool tapped = screen_.tap(*cell);
        screen_.advance(1);
        return tapped;
    }

    // Waits in real time for work on the request queue to come back.
    bool waitFor(const std::function<bool()>& done, double seconds = 10) {
        bool finished = platform::RunLoop::main().runUntil(done, platform::RunLoopMode::Default, seconds);
        screen_.advance(0.5);
        return finished;
    }

    // The last SMS code the service sent to `mobile`, as its development reader answers.
    std::string devCode(const std::string& mobile) {
        auto bytes = platform::downloadUrl(service_.base() + "/dev/verifycode?mobile=" + mobile);
        if (!bytes) return "";
        JsonParser parser;
        return parser.objectWithString(bytes.value())["verifycode"].textOr("");
    }

    // A call with the signed-in session, as the screens make them.
    ServiceReply call(const std::string& key, std::vector<std::pair<std::string, std::string>> fields = {}) {
        ServiceCall request(key);
        for (auto& [name, value] : fields) request.field(name, value);
        return request.startSynchronous();
    }

    Database database() { return Database(app_.storeStack()); }

    // A picture with detail enough that its JPEG size depends on the quality.
    static platform::Image somePicture(int width = 320, int height = 240) {
        platform::Canvas canvas(width, height);
        cairo_t* paint = canvas.context();
        for (int stripe = 0; stripe < 32; ++stripe) {
            cairo_set_source_rgb(paint, (stripe % 5) / 5.0, (stripe % 3) / 3.0, (stripe % 7) / 7.0);
            cairo_arc(paint, 10 * stripe, 7 * stripe, 40, 0, 6.3);
            cairo_fill(paint);
        }
        return canvas.makeImage();
    }

    // Points the photo library at a folder of its own holding one picture.
    void useOnePictureLibrary() {
        auto jpeg = platform::encodeJpeg(somePicture(400, 300), 0.9);
        ASSERT_TRUE(jpeg);
        ASSERT_TRUE(platform::files::writeAtomically(pictures_.path() / "baby.jpg", jpeg.value()));
        setenv("TENDRIL_PICTURES", pictures_.path().c_str(), 1);
    }

    TempFolder pictures_;

    LocalService service_;
    ScreenTestApp app_{service_.base()};
    platform::ScreenTester screen_;
    std::shared_ptr<platform::NavigationController> navigation_;
};

} // namespace tendril::testing
