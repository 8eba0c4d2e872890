/*
 * Describes the local store's schema in code. Each entity is built from a name and a list of
 * attribute and type pairs, indexes are added to it, and all eight entities are handed together to
 * one immutable ManagedObjectModel. StoreStack asks for the model once, keeps it, and gives it to
 * its coordinator. The attribute names here must match those StoredRecords.cpp writes and reads,
 * because both sides address attributes only by name.
 */
#include "model/TendrilModel.h"

#include <initializer_list>

namespace tendril {

using platform::AttributeDescription;
using platform::AttributeType;
using platform::EntityDescription;

namespace {

// One attribute as a plain name and type pair, so each entity's list can be written as brace
// initialisers.
struct Typed {
    const char* name;
    AttributeType type;
};

// Turns the pairs into AttributeDescriptions in the order given, then moves the vector into the
// new entity.
EntityDescription entity(const char* name, std::initializer_list<Typed> attributes) {
    std::vector<AttributeDescription> described;
    for (const auto& attribute : attributes) described.push_back({attribute.name, attribute.type});
    return EntityDescription(name, std::move(described));
}

// Short names that keep the lists below readable. Note that real stands for the platform's Float
// type.
constexpr AttributeType text = AttributeType::Text;
constexpr AttributeType integer = AttributeType::Integer;
constexpr AttributeType real = AttributeType::Float;

} // namespace

// Every call builds a fresh, separate model; the caching lives in StoreStack, not here.
std::shared_ptr<const platform::ManagedObjectModel> makeTendrilModel() {
    // Ten text attributes, including password, which StoredRecords always writes empty and never
    // reads.
    auto loginInfo = entity("LoginInfo", {{"sid", text},
                                          {"userid", text},
                                          {"password", text},
                                          {"username", text},
                                          {"avater", text},
                                          {"email", text},
                                          {"albumEncryption", text},
                                          {"mobile", text},
                                          {"status", text},
                                          {"babyid", text}});
    // A single-column index on userid.
    loginInfo.addIndex({"userid"});

    // Thirteen text attributes and no index.
    auto babyInfo = entity("BabyInfo", {{"babyid", text},
                                        {"nickname", text},
                                        {"birthday", text},
                                        {"gender", text},
                                        {"province", text},
                                        {"city", text},
                                        {"birthheight", text},
                                        {"birthweight", text},
                                        {"photourl", text},
                                        {"photototal", text},
                                        {"blesstotal", text},
                                        {"photoquality", text},
                                        {"userid", text}});

    // All nineteen attributes are text, counts and sizes included.
    auto photoInfo = entity("PhotoInfo", {{"babyid", text},
                                          {"photo_id", text},
                                          {"photo_name", text},
                                          {"small_photo_name", text},
                                          {"desc", text},
                                          {"shootplace", text},
                                          {"shoottime", text},
                                          {"viewnum", text},
                                          {"likenum", text},
                                          {"blessnum", text},
                                          {"size_width", text},
                                          {"size_height", text},
                                          {"updatedate", text},
                                          {"uploadflg", text},
                                          {"source", text},
                                          {"userid", text},
                                          {"username", text},
                                          {"userphotourl", text},
                                          {"createdate", text}});
    // Two indexes: one on photo_id alone, and a composite one on babyid then shoottime. A
    // composite index helps queries that constrain its leading column, here babyid, so its column
    // order matters.
    photoInfo.addIndex({"photo_id"});
    photoInfo.addIndex({"babyid", "shoottime"});

    // Twenty-two text attributes, with rownum as the one integer.
    auto attenPhotoInfo = entity(
        "AttenPhotoInfo",
        {{"userid", text},     {"photo_id", text},     {"photo_name", text},     {"small_photo_name", text},
         {"desc", text},       {"shootplace", text},   {"shoottime", text},      {"viewnum", text},
         {"likenum", text},    {"blessnum", text},     {"size_width", text},     {"size_height", text},
         {"updatedate", text}, {"owner_userid", text}, {"owner_username", text}, {"owner_avater", text},
         {"dataflg", text},    {"diffdate", text},     {"diffdate2", text},      {"source", text},
         {"babyname", text},   {"createdate", text},   {"rownum", integer}});
    // The composite index leads with dataflg and then rownum; a second index covers photo_id
    // alone.
    attenPhotoInfo.addIndex({"dataflg", "rownum"});
    attenPhotoInfo.addIndex({"photo_id"});

    // Eleven text attributes. replyblessnum and total are counts stored as text.
    auto photoBlessInfo = entity("PhotoBlessInfo", {{"replyblessnum", text},
                                                    {"blessid", text},
                                                    {"userid", text},
                                                    {"username", text},
                                                    {"blessdesc", text},
                                                    {"blessdate", text},
                                                    {"difftime", text},
                                                    {"photoid", text},
                                                    {"photourl", text},
                                                    {"avatar", text},
                                                    {"total", text}});
    // A composite index on photoid then blessid.
    photoBlessInfo.addIndex({"photoid", "blessid"});

    // Twelve text attributes, matching ReplyInfo's stored fields; displayHeight has no attribute
    // here.
    auto replyInfo = entity("ReplyInfo", {{"replyid", text},
                                          {"userid", text},
                                          {"username", text},
                                          {"replyuid", text},
                                          {"replyusername", text},
                                          {"replyblessdesc", text},
                                          {"blessdate", text},
                                          {"difftime", text},
                                          {"photoid", text},
                                          {"photourl", text},
                                          {"avatar", text},
                                          {"blessid", text}});
    // A three-column composite index, in the order photoid, blessid, replyid.
    replyInfo.addIndex({"photoid", "blessid", "replyid"});

    // These attribute names are the ones blessInfoTexts in StoredRecords.cpp writes, plus
    // photo_width and photo_height as floats and isNew as an integer.
    auto messageInfo = entity("MessageInfo", {{"messageid", text},
                                              {"photo_id", text},
                                              {"photo_url", text},
                                              {"photo_width", real},
                                              {"photo_height", real},
                                              {"blessid", text},
                                              {"userid", text},
                                              {"username", text},
                                              {"avater", text},
                                              {"blesstime", text},
                                              {"desc", text},
                                              {"response_userid", text},
                                              {"response_username", text},
                                              {"response_avater", text},
                                              {"response_time", text},
                                              {"response_desc", text},
                                              {"response_type", text},
                                              {"isNew", integer},
                                              {"photouserid", text},
                                              {"originalTime", text}});
    // A single-column index on blessid.
    messageInfo.addIndex({"blessid"});

    // The one entity with camelCase attribute names. It mixes text with three integers
    // (messageType, isNew, isFollowed) and two floats (photoWidth, photoHeight).
    auto noticeInfo = entity("NoticeInfo", {{"messageId", text},
                                            {"messageType", integer},
                                            {"isNew", integer},
                                            {"userId", text},
                                            {"userName", text},
                                            {"userAvatar", text},
                                            {"babyName", text},
                                            {"babySex", text},
                                            {"photoId", text},
                                            {"photoUrl", text},
                                            {"photoWidth", real},
                                            {"photoHeight", real},
                                            {"messageDate", text},
                                            {"friendFrom", text},
                                            {"isFollowed", integer},
                                            {"originalTime", text},
                                            {"photouserid", text}});
    // A single-column index on messageId.
    noticeInfo.addIndex({"messageId"});

    // All eight entities go into one vector and then into the shared, const model, so the schema
    // cannot change after this point.
    return std::make_shared<const platform::ManagedObjectModel>(std::vector<EntityDescription>{
        loginInfo, babyInfo, photoInfo, attenPhotoInfo, photoBlessInfo, replyInfo, messageInfo, noticeInfo});
}

} // namespace tendril
