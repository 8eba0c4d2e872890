/*
 * Keeps the photo's blessing list in `blessListArray_`, paged by `pageOffSet_`, with the total in
 * `blessAmount_`. Loading writes the service's answer into `Database`, then reads the page back
 * from the store and lays it out. Opening a blessing fetches its replies the same way and rebuilds
 * its row height from the text height measured beforehand. The removals only update the store and
 * the list after the caller's own delete call has succeeded.
 */
#include "detail/BlessingList.h"

#include "detail/BlessLayout.h"
#include "detail/DetailTexts.h"
#include "model/RecordsFromReplies.h"
#include "net/LoginState.h"

namespace tendril {

namespace {

// These are the two values of `replyDisply`; only "YES" is ever tested.
constexpr const char* repliesOpen = "YES";
constexpr const char* repliesClosed = "NO";

} // namespace

bool BlessingList::loadMoreHidden() const {
    return detailtexts::blessLoadMoreHidden(blessAmount_, pageOffSet_);
}

double BlessingList::tableHeight() const { return blesslayout::tableHeight(blessListArray_); }

void BlessingList::restart() {
    pageOffSet_ = 1;
    blessAmount_ = 0;
    blessListArray_.clear();
}

void BlessingList::getBlessListArrayPhotoID(const std::string& photoid, const std::string& ownerUserid,
                                            bool online) {
    if (online) {
        // The owner's identifier stands where the common fields put the user's.
        ServiceReply reply = ServiceCall("URL_GETBLESSLISTBYPHOTO", CommonFields::AppOnly)
                                 .field("sid", LoginState().sid())
                                 .field("photoid", photoid)
                                 .field("userid", ownerUserid)
                                 .field("pageoffset", pageOffSet_)
                                 .field("hitperpage", detailtexts::blessPageSize)
                                 .startSynchronous();
        if (reply.succeeded()) {
            const JsonValue& answer = reply.reply;
            // A page number below 1 in the answer leaves `pageOffSet_` as it was.
            if (answer["pageoffset"].intValue() >= 1)
                pageOffSet_ = static_cast<int>(answer["pageoffset"].intValue());
            blessAmount_ = static_cast<int>(answer["total"].intValue());
            // Page 1 wipes every stored blessing of the photo, so ones gone from the service
            // disappear. Later pages only add or update.
            if (pageOffSet_ == 1) database_.deleteBlessInfo(photoid, std::nullopt);
            // The total is stored with each record; `readStoredPage` reads it back into
            // `blessAmount_`.
            const JsonValue total = JsonValue::string(std::to_string(blessAmount_));
            for (const JsonValue& item : answer["blessresult"].items())
                database_.updateBlessInfo(records::photoBlessInfoFromItem(item, total));
        }
    }
    readStoredPage(photoid);
}

void BlessingList::readStoredPage(const std::string& photoid) {
    // Rows are appended, so loading a page that is already listed duplicates its rows; `restart`
    // empties the list first.
    for (PhotoBlessInfo& blessing : database_.selectBlessInfoList(pageOffSet_, photoid)) {
        blesslayout::layoutBlessing(blessing);
        // Each record overwrites the amount, so the last one's stored total wins. An empty page
        // leaves the amount untouched.
        blessAmount_ = detailtexts::countOf(blessing.total);
        blessListArray_.push_back(std::move(blessing));
    }
}

bool BlessingList::loadNextPage(const std::string& photoid, const std::string& ownerUserid, bool online) {
    if (loadMoreHidden()) return false;
    // The offset moves forward even if the page turns out empty.
    ++pageOffSet_;
    getBlessListArrayPhotoID(photoid, ownerUserid, online);
    return true;
}

std::optional<ServiceReply> BlessingList::displayReply(int section, const std::string& photoid, bool online) {
    if (section < 0 || section >= static_cast<int>(blessListArray_.size())) return std::nullopt;
    PhotoBlessInfo& blessing = blessListArray_[section];
    // Closing also clears the list, so a non-empty list means the blessing is open. Anything open
    // or non-empty gets closed.
    if (blessing.replyDisply != repliesOpen && blessing.replyList.empty()) {
        // A missing id becomes "", and `sectionOf` matches that against the first blessing whose
        // id is also missing.
        return getReplylist(photoid, blessing.blessid.value_or(""), online);
    }
    blessing.replyList.clear();
    blessing.replyDisply = repliesClosed;
    return std::nullopt;
}

std::optional<ServiceReply> BlessingList::getReplylist(const std::string& photoid, const std::string& blessid,
                                                       bool online) {
    const int section = sectionOf(blessid);
    if (section < 0) return std::nullopt;
    // The text keeps its measured height whatever the reply count becomes.
    const auto textHeight = blesslayout::measuredTextHeight(blessListArray_[section]);
    std::optional<ServiceReply> failed;
    if (online) {
        ServiceReply reply = ServiceCall("URL_REPLYlIST")
                                 .field("photoid", photoid)
                                 .field("blessid", blessid)
                                 .startSynchronous();
        if (reply.succeeded()) {
            PhotoBlessInfo& blessing = blessListArray_[section];
            // The count comes from the service, and the row height below uses it even if fewer
            // replies are stored.
            blessing.replyblessnum = std::to_string(reply.reply["count"].intValue());
            database_.updateBlessInfo(blessing);
            // All stored replies of this blessing are replaced by the answer.
            database_.deleteReplyInfo(photoid, blessid, std::nullopt);
            for (const JsonValue& item : reply.reply["blessresult"].items())
                database_.updateReplyInfo(records::replyInfoFromItem(item, blessid));
        } else {
            failed = std::move(reply);
        }
    }
    // This runs whether the call succeeded, failed or was skipped offline, so the stored replies
    // are always shown.
    PhotoBlessInfo& blessing = blessListArray_[section];
    blessing.replyList = database_.selectReplyInfoList(photoid, blessid);
    blessing.replyDisply = repliesOpen;
    blessing.displayHeight =
        blesslayout::blessingRowHeight(textHeight, detailtexts::countOf(blessing.replyblessnum));
    for (ReplyInfo& reply : blessing.replyList) blesslayout::layoutReply(reply);
    // This is empty both on success and offline.
    return failed;
}

int BlessingList::sectionOf(const std::string& blessid) const {
    for (std::size_t i = 0; i < blessListArray_.size(); ++i)
        if (blessListArray_[i].blessid.value_or("") == blessid) return static_cast<int>(i);
    return -1;
}

int BlessingList::numberOfRows(int section) const {
    if (section < 0 || section >= static_cast<int>(blessListArray_.size())) return 0;
    // For example, a blessing with 3 open replies has 4 rows.
    return 1 + static_cast<int>(blessListArray_[section].replyList.size());
}

ServiceReply BlessingList::bless(const std::string& photoid, const std::string& blessdesc) {
    return ServiceCall("URL_BLESS")
        .field("photoid", photoid)
        .field("blessdesc", blessdesc)
        .startSynchronous();
}

ServiceReply BlessingList::revertBless(const std::string& photoid, const std::string& blessid,
                                       const std::string& replyuid, const std::string& replyblessdesc) {
    return ServiceCall("URL_REVERTBLESS")
        .field("photoid", photoid)
        .field("blessid", blessid)
        .field("replyuid", replyuid)
        .field("replyblessdesc", replyblessdesc)
        .startSynchronous();
}

ServiceReply BlessingList::deleteBless(const std::string& blessid) {
    return ServiceCall("URL_DELETEBLESS").field("blessid", blessid).startSynchronous();
}

void BlessingList::removeReply(int section, int row) {
    if (section < 0 || section >= static_cast<int>(blessListArray_.size())) return;
    PhotoBlessInfo& blessing = blessListArray_[section];
    if (row < 1 || row > static_cast<int>(blessing.replyList.size())) return;
    // Row 1 is `replyList[0]`, because row 0 is the blessing itself.
    const ReplyInfo& reply = blessing.replyList[row - 1];
    database_.deleteReplyInfo(blessing.photoid, blessing.blessid, reply.replyid);
    // The text height must be measured before the erase, while `replyblessnum` still holds the old
    // count.
    const auto textHeight = blesslayout::measuredTextHeight(blessing);
    blessing.replyList.erase(blessing.replyList.begin() + (row - 1));
    // The count becomes the number of replies left in the open list, not a value from the service.
    blessing.replyblessnum = std::to_string(blessing.replyList.size());
    database_.updateBlessInfo(blessing);
    blessing.displayHeight =
        blesslayout::blessingRowHeight(textHeight, static_cast<int>(blessing.replyList.size()));
}

void BlessingList::removeBlessing(int section, int blessnum) {
    if (section < 0 || section >= static_cast<int>(blessListArray_.size())) return;
    const PhotoBlessInfo& blessing = blessListArray_[section];
    database_.deleteBlessInfo(blessing.photoid, blessing.blessid);
    database_.deleteReplyInfo(blessing.photoid, blessing.blessid, std::nullopt);
    // Erasing shifts every later section down by one.
    blessListArray_.erase(blessListArray_.begin() + section);
    blessAmount_ = blessnum;
}

} // namespace tendril
