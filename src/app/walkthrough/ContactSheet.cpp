/*
 * Turns the walkthrough's captured pictures into a single HTML contact sheet. Each file's stem,
 * with a leading numeric prefix removed, names the screen. The caption comes from a fixed table,
 * or else is made from the name itself. Every value placed in the page is HTML-escaped, and the
 * page is written atomically as index.html beside the pictures. The order of the sheet is the
 * order of the captured list.
 */
#include "app/walkthrough/ContactSheet.h"

#include "platform/foundation/Files.h"

#include <cctype>
#include <map>

namespace tendril {

namespace {

// One line per screen the tours photograph; a new capture without a line here still gets its
// name as caption.
const std::map<std::string, std::string>& captions() {
    // Keys are the screen names the tours pass to capture, without the number prefix, and they
    // must match them exactly.
    static const std::map<std::string, std::string> table{
        {"guide", "First launch: the guide's first page"},
        {"guide-last-page", "The guide's last page; a tap anywhere closes it"},
        {"login", "Sign-in: user name and password, registration, QQ sign-in"},
        {"register", "Registration of a new account"},
        {"baby-profile-entry", "After registering: the baby's nickname, birthday and sex"},
        {"tabs-after-sign-in", "Signed in: the tab shell opens on the family's home page"},
        {"qq-dialog", "QQ sign-in: the embedded authorisation page"},
        {"qq-completion", "QQ sign-in completed: name the new account"},
        {"qq-completion-suggestions", "A taken name: free names to pick from"},
        {"qq-completion-bind", "Or bind the QQ account to an existing account"},
        {"home-timeline", "Home: the baby's header and the photos day by day"},
        {"home-grid", "Home as a grid of photos with the baby's age on each"},
        {"photo-viewer", "One photo full screen, swiped through the family's photos"},
        {"feed", "Followed families' photos in a waterfall"},
        {"feed-show", "The show feed: photos many people liked"},
        {"photo-intake", "The photo tab: take a picture or pick one from the album"},
        {"photo-picker", "The album picker (the photo folder)"},
        {"photo-effects", "Effects: filters, frames, rotation, full view"},
        {"photo-effects-frame", "A frame chosen from the effects strip"},
        {"photo-describe", "Description, date and place before publishing"},
        {"photo-published", "The upload succeeded"},
        {"home-after-publishing", "Home after publishing: the new photo is counted"},
        {"photo-detail-guide", "First photo detail: the gestures guide"},
        {"photo-detail", "Photo detail: owner, picture, views, likes, blessings"},
        {"photo-detail-blessings", "Blessings under a photo, with a reply"},
        {"photo-detail-input-bar", "Writing a blessing"},
        {"settings-menu", "The More tab: invitations, baby profile, family, settings"},
        {"baby-profile-editor", "The baby's profile: avatar, nickname, sex, birth facts"},
        {"baby-profile-area", "Choosing the region on the wheels"},
        {"baby-profile-birthday", "Choosing the birthday on the wheels"},
        {"upload-settings", "Album privacy and upload quality"},
        {"family-accounts", "Family accounts: everybody who sees the baby's photos"},
        {"own-account", "One's own account: avatar, mobile number, e-mail"},
        {"bind-mobile", "A bound mobile number"},
        {"verify-mobile", "Binding a number: the SMS code request"},
        {"feedback", "Feedback: the conversation with the team"},
        {"feedback-typing", "Writing feedback"},
        {"about", "About: version, web site, service phone"},
        {"log-out-question", "Signing out asks first"},
        {"follow-list", "The families one follows"},
        {"fan-list", "The people who follow this family"},
        {"community-friends", "Friends on the community site"},
        {"invite", "Invite relatives and friends"},
        {"contacts", "The address book matched against the service"},
        {"messages-blessings", "Messages: blessings on the family's photos and replies, with a reply arrow"},
        {"messages-notices", "Messages: notices (likes, new fans, featured photos, contacts who started)"},
    };
    return table;
}

// Covers the four characters that matter both in element text and inside the double-quoted
// attributes this page uses.
std::string escaped(const std::string& text) {
    std::string out;
    for (char c : text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        default: out += c;
        }
    }
    return out;
}

// 11-home-timeline.png → "home-timeline".
std::string screenOf(const std::filesystem::path& file) {
    std::string stem = file.stem().string();
    auto dash = stem.find('-');
    // A prefix counts only if it is non-empty and all digits. "home-grid" keeps its whole stem,
    // because "home" is not digits, and "-x" stays as it is because the dash comes first.
    bool numbered = dash != std::string::npos && dash > 0;
    for (std::size_t i = 0; numbered && i < dash; ++i)
        numbered = std::isdigit(static_cast<unsigned char>(stem[i])) != 0;
    return numbered ? stem.substr(dash + 1) : stem;
}

// Each picture is shown at 320 by 480, the window size, and each grid column is 336 px wide: 320
// plus 8 px of figure padding on each side.
const char* const style = R"(
body { margin: 0; padding: 24px; background: #f4ecea; color: #3b2f2d;
       font: 14px/1.4 "Noto Sans CJK SC", "Noto Sans", sans-serif; }
h1 { margin: 0 0 4px; font-size: 22px; color: #c9504b; }
p.about { margin: 0 0 20px; color: #7a6764; }
main { display: grid; grid-template-columns: repeat(auto-fill, 336px); gap: 24px 20px; }
figure { margin: 0; padding: 8px; background: #fff; border-radius: 10px;
         box-shadow: 0 1px 4px rgba(0, 0, 0, 0.15); }
figure img { display: block; width: 320px; height: 480px; border-radius: 4px; }
figcaption { padding: 8px 2px 2px; }
figcaption b { display: block; font-family: monospace; font-size: 13px; color: #c9504b; }
)";

} // namespace

std::string captionForScreen(const std::string& screen) {
    // The fallback turns dashes and underscores into spaces and capitalises only the first byte,
    // so "share_link-page" gives "Share link page". An empty name gives an empty caption.
    if (auto found = captions().find(screen); found != captions().end()) return found->second;
    std::string words = screen;
    for (char& c : words)
        if (c == '-' || c == '_') c = ' ';
    if (!words.empty()) words[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(words[0])));
    return words;
}

std::vector<ContactSheetEntry> contactSheetEntries(const std::vector<std::filesystem::path>& captured) {
    std::vector<ContactSheetEntry> entries;
    for (const auto& file : captured) {
        std::string screen = screenOf(file);
        // The entry keeps the file name alone, not the folder, because the page links the pictures
        // relative to its own folder.
        entries.push_back({file.filename().string(), screen, captionForScreen(screen)});
    }
    return entries;
}

std::string contactSheetHtml(const std::vector<ContactSheetEntry>& entries, const std::string& generated) {
    std::string html = "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
                       "<title>Tendril walkthrough</title>\n<style>";
    html += style;
    // The count printed is the number of entries, and generated is escaped like every other
    // inserted value.
    html += "</style>\n</head>\n<body>\n<h1>Tendril walkthrough</h1>\n<p class=\"about\">" +
            std::to_string(entries.size()) + " screens, photographed " + escaped(generated) +
            " against the demo service.</p>\n<main>\n";
    for (const auto& entry : entries) {
        // Each figure's id is its screen name, so a sheet can be linked to one screen. A name
        // captured twice gives two figures with the same id.
        html += "<figure id=\"" + escaped(entry.screen) + "\">\n<a href=\"" + escaped(entry.file) +
                "\"><img src=\"" + escaped(entry.file) + "\" alt=\"" + escaped(entry.screen) +
                "\"></a>\n<figcaption><b>" + escaped(entry.file) + "</b>" + escaped(entry.caption) +
                "</figcaption>\n</figure>\n";
    }
    html += "</main>\n</body>\n</html>\n";
    return html;
}

platform::Result<std::filesystem::path> writeContactSheet(const std::filesystem::path& folder,
                                                          const std::vector<ContactSheetEntry>& entries,
                                                          const std::string& generated) {
    auto file = folder / "index.html";
    // A failed write returns its error. On success the caller gets the page's path.
    if (auto written = platform::files::writeAtomically(file, contactSheetHtml(entries, generated)); !written)
        return written.error();
    return file;
}

} // namespace tendril
