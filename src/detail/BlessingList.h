#pragma once

#include "model/Database.h"
#include "model/PhotoBlessInfo.h"
#include "net/ServiceCall.h"

#include <optional>
#include <string>
#include <vector>

namespace tendril {

// The blessings under the photo in view, with the replies of the blessings that are open:
// the list the detail page's table draws. Every answer of the service is written into the
// local store first and the list is read back from it, so the same path serves a page
// opened without network. Rows carry their heights, measured as they are drawn.
//
// The calls run synchronously on the caller's thread; failures come back as the reply so
// the screen shows the failure alert. Nothing is removed from the list or the store
// unless the service said yes. Main thread only (it writes through Database).
class BlessingList {
public:
    explicit BlessingList(Database database) : database_(database) {}

    const std::vector<PhotoBlessInfo>& blessListArray() const { return blessListArray_; }
    int pageOffSet() const { return pageOffSet_; }
    int blessAmount() const { return blessAmount_; }
    // Whether every blessing of the photo is in the pages loaded.
    bool loadMoreHidden() const;
    // The table's height: every blessing row and the rows of the open replies.
    double tableHeight() const;

    // Back to page 1 with nothing listed (another photo came into view, a blessing was sent).
    void restart();

    // Loads page `pageOffSet` of the photo's blessings (`ownerUserid` owns the photo) and
    // appends it: online, the service's page replaces what the store holds (all of the
    // photo's blessings on page 1); a failed answer is ignored. Then the page is read from
    // the store and measured.
    void getBlessListArrayPhotoID(const std::string& photoid, const std::string& ownerUserid, bool online);
    // The next page, unless all blessings are listed; answers whether one was loaded.
    bool loadNextPage(const std::string& photoid, const std::string& ownerUserid, bool online);

    // Opens a blessing's replies (loading them) or closes them. Answers the failed reply of
    // the reply list, whose message the screen shows; the stored replies are shown anyway.
    std::optional<ServiceReply> displayReply(int section, const std::string& photoid, bool online);
    // Loads the replies of blessing `blessid` into its row and opens them (the stored ones
    // when offline or when the call fails; the failed reply is answered).
    std::optional<ServiceReply> getReplylist(const std::string& photoid, const std::string& blessid,
                                             bool online);

    // The section of blessing `blessid`, or -1.
    int sectionOf(const std::string& blessid) const;
    // Row 0 of a section is the blessing, rows 1… its open replies.
    int numberOfRows(int section) const;
    const PhotoBlessInfo& blessing(int section) const { return blessListArray_.at(section); }
    const ReplyInfo& reply(int section, int row) const {
        return blessListArray_.at(section).replyList.at(row - 1);
    }

    // The calls. `URL_BLESS` and `URL_REVERTBLESS` leave the list alone (the page reloads
    // it after a success); `URL_DELETEBLESS` takes the blessing's or reply's identifier.
    static ServiceReply bless(const std::string& photoid, const std::string& blessdesc);
    static ServiceReply revertBless(const std::string& photoid, const std::string& blessid,
                                    const std::string& replyuid, const std::string& replyblessdesc);
    static ServiceReply deleteBless(const std::string& blessid);

    // After the service deleted a reply: it leaves the store and its blessing's open list,
    // and the blessing's reply count becomes the number left.
    void removeReply(int section, int row);
    // After the service deleted a blessing: it and its replies leave the store and the list;
    // `blessnum` (the photo's count the service answered) becomes the amount listed.
    void removeBlessing(int section, int blessnum);

private:
    void readStoredPage(const std::string& photoid);

    Database database_;
    std::vector<PhotoBlessInfo> blessListArray_;
    int pageOffSet_ = 1;
    int blessAmount_ = 0;
};

} // namespace tendril
