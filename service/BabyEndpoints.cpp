// The baby profile: read by anyone signed in, changed (or created) by its account.
#include "Api.h"
#include "CalendarText.h"
#include "Directory.h"
#include "Endpoints.h"
#include "PictureFiles.h"
#include "Replies.h"
#include "TextRules.h"
#include "platform/foundation/Date.h"

#include <httplib.h>

namespace tendril::service {

namespace {

// Every value goes out as a JSON string, ids included. datediff is the header age from the
// birthday to the current date-time text, and it stays empty when no birthday is stored.
JsonValue babyObject(ServiceContext& context, const BabyRow& baby) {
    JsonValue info = JsonValue::object();
    info.set("babyid", text(std::to_string(baby.id)));
    info.set("userid", text(std::to_string(baby.userid)));
    info.set("nickname", text(baby.nickname));
    info.set("birthday", text(baby.birthday));
    info.set("gender", text(baby.gender));
    info.set("province", text(baby.province));
    info.set("city", text(baby.city));
    info.set("birthheight", text(baby.birthheight));
    info.set("birthweight", text(baby.birthweight));
    info.set("photourl", text(context.fileUrl(baby.photo)));
    info.set("photoquality", text(baby.quality));
    std::string today = formatDateTime(platform::Date::now());
    info.set("datediff", text(baby.birthday.empty() ? std::string() : headerAge(baby.birthday, today)));
    return info;
}

// A measurement as the profile editor sends it: a number, optionally with its unit.
std::optional<std::string> measurement(const std::string& value) {
    // Example: " 3.5 kg" trims, loses its unit and the space before it, and answers "3.5". A bare
    // "kg" keeps its letters because the size must exceed two, so the digit check refuses it.
    std::string number = trimmed(value);
    for (const char* unit : {"kg", "cm"}) {
        if (number.size() > 2 && number.compare(number.size() - 2, 2, unit) == 0)
            number = trimmed(number.substr(0, number.size() - 2));
    }
    // A blank value is accepted and clears the stored measurement.
    if (number.empty()) return std::string();
    // Plain decimals only: strtod would also take "nan", "inf", hexadecimal and exponents.
    std::size_t dots = 0;
    for (char c : number) {
        if (c == '.')
            ++dots;
        else if (c < '0' || c > '9')
            return std::nullopt;
    }
    // This refuses "." alone and "1.2.3"; ".5" and "5." go on to stod.
    if (dots > 1 || number == ".") return std::nullopt;
    try {
        std::size_t used = 0;
        double parsed = std::stod(number, &used);
        // Values from 0 to 1000 inclusive pass. The text as sent is stored, not the parsed double,
        // so "03.50" stays as typed.
        if (used != number.size() || parsed < 0 || parsed > 1000) return std::nullopt;
    } catch (...) {
        return std::nullopt;
    }
    return number;
}

} // namespace

void addBabyEndpoints(Api& api) {
    // "userid" names whose baby is asked for: the friend page reads other families.
    api.add("getbabyinfo", Access::Session, Effect::Reads, [](Call& call) {
        auto userid = call.number("userid");
        // An unknown or non-numeric userid fails. A known user with no baby still succeeds, with
        // an empty babyinfo object.
        if (!userid || !findUser(call.db, *userid)) return failure("用户不存在");
        JsonValue reply = success();
        auto baby = findBaby(call.db, *userid);
        reply.set("babyinfo", baby ? babyObject(call.context, *baby) : JsonValue::object());
        return reply;
    });

    api.add("updatebabyinfo", Access::Owner, Effect::Writes, [](Call& call) {
        // The profile edited is the one findBaby answers for the session user, never one named by
        // the form. Fields that are not sent keep their stored values, and the call creates the
        // profile when none exists.
        auto existing = findBaby(call.db, call.viewer);
        // A non-empty babyid that differs from the user's own baby is refused, including a
        // non-numeric one. When the user has no profile yet, babyid is ignored and a new row is
        // made.
        if (call.has("babyid") && !call.field("babyid").empty() && existing &&
            call.number("babyid") != existing->id)
            return failure("没有权限修改这个宝宝的资料");
        BabyRow baby = existing.value_or(BabyRow{});
        if (call.has("nickname")) {
            std::string nickname = trimmed(call.field("nickname"));
            auto length = gbLength(nickname);
            // A nickname that gbLength cannot measure counts as too short. Otherwise the accepted
            // range is 2 to 16 by that measure.
            if (!length || *length < 2) return failure("宝宝昵称太短");
            if (*length > 16) return failure("宝宝昵称最多8个汉字");
            baby.nickname = nickname;
        }
        if (call.has("birthday")) {
            auto birthday = normalisedDateTime(call.field("birthday"));
            if (!birthday) return failure("宝宝生日格式不正确");
            // Only the first ten characters of the normalised date-time are stored.
            baby.birthday = birthday->substr(0, 10);
        }
        if (call.has("gender")) baby.gender = normalisedGender(call.field("gender"));
        for (auto [field, target] : {std::pair{"province", &baby.province}, std::pair{"city", &baby.city}}) {
            if (!call.has(field)) continue;
            std::string value = trimmed(call.field(field));
            // The 64 limit counts bytes after trimming, so fewer multibyte characters fit.
            if (value.size() > 64) return failure("地区太长");
            *target = value;
        }
        for (auto [field, target] :
             {std::pair{"birthweight", &baby.birthweight}, std::pair{"birthheight", &baby.birthheight}}) {
            if (!call.has(field)) continue;
            auto value = measurement(call.field(field));
            if (!value)
                return failure(std::string(field) == "birthweight" ? "体重请输入数字" : "身高请输入数字");
            *target = *value;
        }
        // A new profile needs both a nickname and a birthday. When both are missing, the nickname
        // message is the one answered.
        if (!existing && (baby.nickname.empty() || baby.birthday.empty()))
            return failure(baby.nickname.empty() ? "宝宝昵称还没填哦" : "宝宝生日还没填哦");
        // The previous file names are kept so they can be removed once the row points at new
        // pictures.
        std::string oldPhoto = baby.photo, oldSmall = baby.photoSmall;
        if (auto* photo = call.file("photo")) {
            // Storing avatars decodes pictures, so it runs outside the write transaction, which is
            // committed and reopened around it. The main picture is stored at size 180 and the
            // small one at 36.
            auto stored = call.unlocked([&] { return storeAvatar(call.context, photo->content, 180); });
            if (!stored) return failure(stored.error().message);
            baby.photo = stored.value();
            // Without a photo_s part, the small picture is made from the main upload.
            auto* smallPart = call.file("photo_s");
            auto small = call.unlocked([&] {
                return storeAvatar(call.context, smallPart ? smallPart->content : photo->content, 36);
            });
            // A failed small picture does not fail the call; photo_small is simply left empty.
            baby.photoSmall = small ? small.value() : std::string();
        }
        if (existing) {
            call.db.run("UPDATE babies SET nickname = ?, birthday = ?, gender = ?, province = ?, city = ?, "
                        "birthheight = ?, birthweight = ?, photo = ?, photo_small = ? WHERE id = ?",
                        baby.nickname, baby.birthday, baby.gender, baby.province, baby.city, baby.birthheight,
                        baby.birthweight, baby.photo, baby.photoSmall, existing->id);
            // The old main and small files are removed only when a new main photo was stored, and
            // only after the row has been updated.
            if (baby.photo != oldPhoto) {
                removePicture(call.context, oldPhoto);
                removePicture(call.context, oldSmall);
            }
        } else {
            // A new profile gets "male" as its gender when none was sent.
            baby.id = *call.db.scalar(
                "INSERT INTO babies(userid, nickname, birthday, gender, province, city, birthheight, "
                "birthweight, photo, photo_small) VALUES(?, ?, ?, ?, ?, ?, ?, ?, ?, ?) RETURNING id",
                call.viewer, baby.nickname, baby.birthday, baby.gender.empty() ? "male" : baby.gender,
                baby.province, baby.city, baby.birthheight, baby.birthweight, baby.photo, baby.photoSmall);
            // This runs only when the profile is created, not on later edits.
            announceDiary(call.db, call.viewer);
        }
        JsonValue reply = success();
        reply.set("babyid", number(baby.id));
        return reply;
    });
}

} // namespace tendril::service
