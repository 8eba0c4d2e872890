/*
 * Declares a button that stores photo and person details as strings, plus two optional records,
 * for its tap handlers to read. Each getter returns a reference into the button, so that reference
 * stays valid only while the button lives and until the matching setter runs. Each setter takes
 * its value by copy and moves it in. Nothing here checks or links the values, so a handler sees
 * only what its owner set.
 */
#pragma once

#include "model/AttenPhotoInfo.h"
#include "model/PhotoInfo.h"
#include "platform/ui/Button.h"

#include <optional>
#include <string>

namespace tendril {

// A button that carries what its tap handler needs to know about the photo or person it
// stands for. Owners set only the values their handler reads; the rest stay empty.
class MyUIButton : public platform::Button {
public:
    using platform::Button::Button;
    // The type's name string, returned in place of Button's.
    const char* className() const override { return "MyUIButton"; }

    const std::string& photoid() const { return photoid_; }
    void setPhotoid(std::string value) { photoid_ = std::move(value); }
    const std::string& userid() const { return userid_; }
    void setUserid(std::string value) { userid_ = std::move(value); }
    const std::string& username() const { return username_; }
    void setUsername(std::string value) { username_ = std::move(value); }
    const std::string& userphotourl() const { return userphotourl_; }
    void setUserphotourl(std::string value) { userphotourl_ = std::move(value); }
    const std::string& shootplace() const { return shootplace_; }
    void setShootplace(std::string value) { shootplace_ = std::move(value); }
    const std::string& desc() const { return desc_; }
    void setDesc(std::string value) { desc_ = std::move(value); }
    // The count and size values are kept as text; nothing here parses them, so a handler that
    // needs a number converts it itself.
    const std::string& blessnum() const { return blessnum_; }
    void setBlessnum(std::string value) { blessnum_ = std::move(value); }
    const std::string& difftime() const { return difftime_; }
    void setDifftime(std::string value) { difftime_ = std::move(value); }
    const std::string& source() const { return source_; }
    void setSource(std::string value) { source_ = std::move(value); }
    // The member names keep the underscore, as in size_width and setSize_width.
    const std::string& size_width() const { return size_width_; }
    void setSize_width(std::string value) { size_width_ = std::move(value); }
    const std::string& size_height() const { return size_height_; }
    void setSize_height(std::string value) { size_height_ = std::move(value); }
    const std::string& babyname() const { return babyname_; }
    void setBabyname(std::string value) { babyname_ = std::move(value); }
    const std::string& uploadflg() const { return uploadflg_; }
    void setUploadflg(std::string value) { uploadflg_ = std::move(value); }
    const std::string& status() const { return status_; }
    void setStatus(std::string value) { status_ = std::move(value); }
    const std::string& mobile() const { return mobile_; }
    void setMobile(std::string value) { mobile_ = std::move(value); }

    // Both records start empty; a handler learns whether one was set by testing the optional
    // rather than by looking at the string fields.
    const std::optional<PhotoInfo>& photoInfo() const { return photoInfo_; }
    void setPhotoInfo(std::optional<PhotoInfo> record) { photoInfo_ = std::move(record); }
    const std::optional<AttenPhotoInfo>& attenPhotInfo() const { return attenPhotInfo_; }
    // Passing std::nullopt clears the record, and any earlier record is replaced.
    void setAttenPhotInfo(std::optional<AttenPhotoInfo> record) { attenPhotInfo_ = std::move(record); }

    // Removes every subview, the button's own title and picture views included.
    void removeAllSubviews();

private:
    // Every string starts empty, so a field its owner never set reads as "".
    std::string photoid_;
    std::string userid_;
    std::string username_;
    std::string userphotourl_;
    std::string shootplace_;
    std::string desc_;
    std::string blessnum_;
    std::string difftime_;
    std::string source_;
    std::string size_width_;
    std::string size_height_;
    std::string babyname_;
    std::string uploadflg_;
    std::string status_;
    std::string mobile_;
    std::optional<PhotoInfo> photoInfo_;
    std::optional<AttenPhotoInfo> attenPhotInfo_;
};

} // namespace tendril
