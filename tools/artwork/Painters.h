#pragma once

#include "Canvas.h"
#include "Glyphs.h"

#include <string_view>

namespace tendril::artwork {

// The painters behind the catalogue. Each draws one kind of picture into the whole canvas;
// the catalogue decides names, sizes and variants.

enum class ButtonState { Normal, Pressed, Selected };
enum class RowPosition { First, Middle, Last, Only };
enum class CardPiece { Top, Centre, Foot };
enum class Effect { Spring, Gorgeous, Wave };

// Bars and buttons.
void tabBarBackground(Canvas& c);
void tabButton(Canvas& c, Glyph glyph, std::string_view label, bool selected, bool large);
void badge(Canvas& c);
void navigationBar(Canvas& c);
void backButton(Canvas& c, bool pressed);
void barButton(Canvas& c, bool pressed);
void iconButton(Canvas& c, Glyph glyph, bool pressed);
void segment(Canvas& c, bool leftSide, ButtonState state);
void lightButton(Canvas& c, bool pressed);
void wideButton(Canvas& c, bool pressed, bool primary);
void listRow(Canvas& c, RowPosition position);
void closeButton(Canvas& c, bool pressed);
void radio(Canvas& c, bool on);
void authTab(Canvas& c, std::string_view label, bool selected, bool leftSide);
void toolIcon(Canvas& c, Glyph glyph, bool highlighted);

// Pieces: frames, placeholders, marks and small icons.
void avatarPlaceholder(Canvas& c);
void picturePlaceholder(Canvas& c, bool withCard);
void tileBack(Canvas& c);
void genderIcon(Canvas& c, bool male, bool selected);
void childIcon(Canvas& c, bool boy);
void cardPiece(Canvas& c, int style, CardPiece piece);
void dayHeader(Canvas& c);
void takePhotoMarker(Canvas& c);
void ageBadge(Canvas& c, bool strong);
void separator(Canvas& c);
void inputBar(Canvas& c);
void newMark(Canvas& c);
void tipBanner(Canvas& c);
void uploadBanner(Canvas& c);
void uploadMark(Canvas& c, bool round);
void plainIcon(Canvas& c, Glyph glyph, Colour colour);
void chatBubble(Canvas& c, bool own);
void aboutDecoration(Canvas& c, int which);

// Whole pages and overlays.
void guidePage(Canvas& c, int page);
void emptyTip(Canvas& c, std::string_view title, std::string_view body, Glyph glyph);
void firstUseGuide(Canvas& c, bool ownPhoto);
void effectOverlay(Canvas& c, Effect effect);
// The photo tab's two ways in: a card with a large glyph over its label.
void intakeCard(Canvas& c, Glyph glyph, std::string_view label, bool pressed);

} // namespace tendril::artwork
