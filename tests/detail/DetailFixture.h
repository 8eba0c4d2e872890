/*
 * Runs the photo detail pages inside a navigation stack on a test screen, against a `LocalService`
 * that each test owns. Each test signs in through that service, and every sign-in also becomes the
 * current login, so the account signed in last is the viewer of every later call and page. The
 * page helpers push a detail page over a marker root screen and settle the screen, then read or
 * drive the blessing list and its input bar. The offline switch is cleared when the fixture is
 * built and again when it is destroyed, so one test's offline run does not reach the next.
 */
#pragma once

#include "detail/screens/AttentionPhotoDetailViewController.h"
#include "detail/screens/BlessRowCell.h"
#include "detail/screens/MyPhotoDetailViewController.h"
#include "net/LoginState.h"
#include "net/ServiceCall.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/testing/ScreenTester.h"
#include "shared/routes/BrowseRoutes.h"
#include "shared/routes/SocialRoutes.h"
#include "shared/routes/UploadRoutes.h"
#include "support/LocalService.h"
#include "support/ScreenTestApp.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace tendril::testing {

// The detail pages against the real local service with its demo families: xiaomei_mama
// and xiaomei_baba are one family, doudou_mama another.
class DetailTest : public ::testing::Test {
protected:
    struct Session {
        std::string username;
        std::string sid;
        std::string userid;
        std::string babyid;
    };

    DetailTest() {
        // A test that went offline sets this variable in the process environment, so it is cleared
        // before anything here talks to the service.
        unsetenv("TENDRIL_OFFLINE");
        // The first-use guides would lie over the window.
        UserFlags flags;
        flags.setBlessGuideShown();
        flags.setPhotoGuideShown();
        // The pages these routes lead to appear as marker views under the given names, so a test
        // can find them with `viewWithClass`, as the viewer and editor test does.
        app_.markRoute<FriendInfoRoute>("FriendInfo");
        app_.markRoute<DescribeEditRoute>("DescribeEdit");
        app_.markRoute<PhotoViewerRoute>("PhotoViewer");
        // The opener is the root of the stack: `closeTop` pops back to it, and tests compare
        // `topViewController` with it to see that a detail page closed itself.
        opener_ = std::make_shared<MarkerScreen>("Opener");
        navigation_ = std::make_shared<platform::NavigationController>(opener_);
        screen_.show(navigation_);
    }
    ~DetailTest() override { unsetenv("TENDRIL_OFFLINE"); }

    Session signIn(const std::string& username) {
        // Every demo account shares this password. A failed login is only an EXPECT, so the test
        // goes on with empty sid, userid and babyid, and the failure message names the account.
        const ServiceReply reply = ServiceCall("URL_LOGIN", CommonFields::AppOnly)
                                       .field("registflg", "1")
                                       .field("username", username)
                                       .field("password", "tendril123")
                                       .startSynchronous();
        EXPECT_TRUE(reply.succeeded()) << username;
        Session session{username, reply.reply["sid"].textOr(""), reply.reply["userid"].textOr(""),
                        reply.reply["babyid"].textOr("")};
        // Signing in also switches the current login. For example, `signIn(doudou)` followed by
        // `signIn(xiaomei)` leaves xiaomei_mama viewing doudou_mama's photos.
        use(session);
        return session;
    }
    void use(const Session& session) {
        // The values are written through a local `LoginState`, and `photosOf` reads the sid back
        // from a fresh instance, so the state is shared between instances.
        LoginState login;
        login.setSid(session.sid);
        login.setUserid(session.userid);
        login.setBabyid(session.babyid);
        login.setUsername(session.username);
    }

    // The photo identifiers of `owner`'s wall, newest first (asked as whoever is signed in).
    std::vector<std::string> photosOf(const Session& owner, int page = 1) {
        // The sid is that of the current login while the userid is the owner's. Pages are numbered
        // from 1 and hold 20 photos, so page 2 holds photos 21 to 40.
        const ServiceReply reply = ServiceCall("URL_GETPHOTOLIST", CommonFields::AppOnly)
                                       .field("sid", LoginState().sid())
                                       .field("userid", owner.userid)
                                       .field("pageoffset", page)
                                       .field("hitperpage", 20)
                                       .startSynchronous();
        std::vector<std::string> ids;
        for (const JsonValue& item : reply.reply["searchresult"].items())
            ids.push_back(item["photoid"].textOr(""));
        return ids;
    }

    template <class Page> std::shared_ptr<Page> push(std::shared_ptr<Page> page) {
        // The push is not animated, and settling before returning lets the page finish layout and
        // loading before the test inspects it.
        navigation_->pushViewController(page, false);
        screen_.settle();
        return page;
    }
    std::shared_ptr<MyPhotoDetailViewController> openMine(const Session& owner, const std::string& photoid,
                                                          int pageIndex = 1, int total = 10) {
        // `pageIndex` is the list page the photo came from and `total` is the size of that list.
        // Together they size the pager: page 1 of a 45-photo list opens 20 pages wide.
        MyPhotoDetailRoute route;
        route.photoid = photoid;
        route.userid = owner.userid;
        route.pageIndex = pageIndex;
        route.total = total;
        return push(std::make_shared<MyPhotoDetailViewController>(route));
    }
    std::shared_ptr<AttentionPhotoDetailViewController>
    openTheirs(const Session& owner, const std::string& photoid,
               PhotoListKind kind = PhotoListKind::OtherUser) {
        AttentionPhotoDetailRoute route;
        route.photoid = photoid;
        route.userid = owner.userid;
        // Other people's pages always open as if from list page 1, and `kind` picks which list
        // that is.
        route.pageIndex = 1;
        route.interfaceFlg = kind;
        return push(std::make_shared<AttentionPhotoDetailViewController>(route));
    }
    void closeTop() {
        navigation_->popToRootViewController(false);
        // The half second of screen time lets work started by the popped page finish before the
        // next step.
        screen_.advance(0.5);
    }

    // What the blessing list shows, row by row: blessings as "text", replies as "> text".
    std::vector<std::string> listed(PhotoDetailViewController& page) {
        std::vector<std::string> rows;
        auto& table = page.blessListTableView();
        for (int section = 0; section < table.numberOfSections(); ++section) {
            for (int row = 0; row < table.numberOfRows(section); ++row) {
                auto* cell = dynamic_cast<BlessRowCell*>(table.cellForRow({section, row}));
                const std::string text = cell && cell->textView() ? cell->textView()->text() : "(no cell)";
                // Row 0 of each section is the blessing and the later rows are its replies. A row
                // whose cell is not a `BlessRowCell` reads "(no cell)", so a wrong count still
                // shows in the failure message.
                rows.push_back(row == 0 ? text : "> " + text);
            }
        }
        return rows;
    }

    // The cell of a row of the blessing list, scrolled into view.
    BlessRowCell* row(PhotoDetailViewController& page, int section, int row) {
        auto* cell = dynamic_cast<BlessRowCell*>(page.blessListTableView().cellForRow({section, row}));
        if (!cell) return nullptr;
        auto& base = page.baseScrollView();
        // The rows live inside the page's base scroll view, so a row is scrolled into view before
        // it is returned, so that a tap on it lands.
        base.scrollRectToVisible(cell->convertRectTo(cell->bounds(), &base), false);
        screen_.settle();
        return cell;
    }

    // Writes a blessing (or, after a reply button, a reply) into the input bar and sends it.
    void send(PhotoDetailViewController& page, const std::string& text) {
        // The input bar exists only after the bless or reply button was tapped. The ASSERTs return
        // early from this void helper and leave the test failed.
        ASSERT_NE(page.blessSendedView(), nullptr);
        // This gives the input bar time to come up before text is typed into it.
        screen_.advance(0.3);
        ASSERT_TRUE(screen_.type(text));
        ASSERT_TRUE(screen_.tap(page.blessSendedView()->blessSendedButton()));
        screen_.advance(0.5);
    }
    void bless(PhotoDetailViewController& page, const std::string& text) {
        ASSERT_TRUE(screen_.tap(page.toolBar().btnPhotoBless()));
        send(page, text);
    }

    // The messages the service keeps for the signed-in user: "type:text".
    std::vector<std::string> messagesOfSignedIn() {
        const ServiceReply reply = ServiceCall("URL_GETBLESSLISTBYUSER")
                                       .field("pageoffset", 1)
                                       .field("hitperpage", 50)
                                       .startSynchronous();
        std::vector<std::string> found;
        for (const JsonValue& item : reply.reply["blessresult"].items()) {
            // Type 1 entries are replies and take their text from `replyblessdesc`, while all
            // other types use `blessdesc`. A reply "谢谢" is listed as "1:谢谢".
            const bool isReply = item["type"].intValue() == 1;
            found.push_back(std::to_string(item["type"].intValue()) + ":" +
                            (isReply ? item["replyblessdesc"] : item["blessdesc"]).textOr(""));
        }
        return found;
    }

    // Each call builds a `Database` over the app's store stack.
    Database database() { return Database(app_.storeStack()); }

    // `app_` is built from `service_.base()`, and members are built in the order they are declared
    // here, so `service_` must stay declared first.
    LocalService service_;
    ScreenTestApp app_{service_.base()};
    platform::ScreenTester screen_;
    std::shared_ptr<MarkerScreen> opener_;
    std::shared_ptr<platform::NavigationController> navigation_;
};

} // namespace tendril::testing
