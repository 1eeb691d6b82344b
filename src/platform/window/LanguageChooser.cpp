/*
 * Runs a language picker apart from any real window: input calls change a few state fields, and
 * Paint turns that state into pixels. The selection, the highlighted row and the first visible row
 * are kept apart, so moving through the open list selects nothing until a row is clicked or Return
 * is pressed. While open, the list takes mouse presses before the button, which it can cover.
 * Releasing the button on itself, or Return with the list closed, sets done_, after which the host
 * can read the selected index.
 */
#include "platform/window/LanguageChooser.h"

#include <algorithm>

namespace quorvane::platform {

namespace {

constexpr uint32_t PanelTop = 0xFF3A3A3A;
constexpr uint32_t PanelBottom = 0xFF262626;
constexpr uint32_t PanelFrame = 0xFF6D5B02;
constexpr uint32_t PanelHighlight = 0x40FAE1C7;
constexpr uint32_t Beige = 0xFFFAE1C7;
constexpr uint32_t DarkText = 0xFF333333;
constexpr uint32_t Wood = 0xFF6D5B02;
constexpr uint32_t Blue = 0xFF3D629A;
constexpr uint32_t LightBlue = 0xFF6791B1;
constexpr uint32_t White = 0xFFFFFFFF;

// Scales red, green and blue and keeps alpha; a factor below 1 darkens. The cap at 255 keeps a
// channel from spilling into the next byte, and fractions are cut off: 145 * 1.15 = 166.75 becomes
// 166.
uint32_t Brighter(uint32_t argb, float factor)
{
    uint32_t result = argb & 0xFF000000;
    for (int shift = 0; shift < 24; shift += 8) {
        const float value = std::min(255.0f, ((argb >> shift) & 0xFF) * factor);
        result |= static_cast<uint32_t>(value) << shift;
    }
    return result;
}

int32_t TextTop(const TPixelRect& box)
{
    return box.Top + (box.Height - TPixelCanvas::TextHeight(TLanguageChooser::TextScale)) / 2;
}

} // namespace

// If the picture fails to load, background_ stays empty and PaintBackground draws its own panel.
// Index 9 with 4 names is pulled in to 3, while -1 stays as no selection; without names selected_
// keeps its initial -1.
TLanguageChooser::TLanguageChooser(TLanguageWindowSetup setup) : setup_(std::move(setup))
{
    if (!setup_.Background.empty())
        background_ = LoadPngRgba(setup_.Background);
    if (ItemCount() > 0)
        selected_ = std::clamp(setup_.Selected, -1, ItemCount() - 1);
}

// The field ends at y 73, so (172 - 4 - 73) / 20 gives room for 4 rows. An empty list still counts
// as one row, so loops over the rows must check ItemCount as well.
int32_t TLanguageChooser::VisibleRows() const
{
    const int32_t room = (Height - 4 - ComboRect.Bottom()) / RowHeight;
    return std::clamp(ItemCount(), 1, std::max(room, 1));
}

TPixelRect TLanguageChooser::ListRect() const
{
    return {ComboRect.Left, ComboRect.Bottom(), ComboRect.Width, VisibleRows() * RowHeight + 2};
}

// Maps a point to an item index, or -1 outside the list and on its top and bottom frame lines.
// Rows start one pixel below the top: with the list at y 73 and topRow_ 2, y 94 gives 2 + 20 / 20
// = 3.
int32_t TLanguageChooser::RowAt(int32_t x, int32_t y) const
{
    const TPixelRect list = ListRect();
    if (!list.Contains(x, y) || y <= list.Top || y >= list.Bottom() - 1)
        return -1;
    const int32_t row = topRow_ + (y - list.Top - 1) / RowHeight;
    return row < ItemCount() ? row : -1;
}

void TLanguageChooser::Select(int32_t index)
{
    if (ItemCount() == 0)
        return;
    selected_ = std::clamp(index, 0, ItemCount() - 1);
    ScrollTo(selected_);
}

// Moves the view no further than needed to show the row. With 4 visible rows and topRow_ 0, index
// 5 gives 5 - 4 + 1 = 2, so rows 2 to 5 show. The last clamp keeps the view from running past the
// final item.
void TLanguageChooser::ScrollTo(int32_t index)
{
    if (index < topRow_)
        topRow_ = index;
    else if (index >= topRow_ + VisibleRows())
        topRow_ = index - VisibleRows() + 1;
    topRow_ = std::clamp(topRow_, 0, std::max(ItemCount() - VisibleRows(), 0));
}

void TLanguageChooser::OpenList()
{
    if (ItemCount() == 0)
        return;
    listOpen_ = true;
    hoverRow_ = selected_;
    ScrollTo(std::max(selected_, 0));
}

void TLanguageChooser::MouseDown(TMouseButton button, int32_t x, int32_t y)
{
    if (button != mbLeft || done_)
        return;
    // The press is used up here, so closing the list neither presses a button lying under it nor
    // opens the list again from the field.
    if (listOpen_) {
        // A press anywhere closes the open list; on a row it also picks that row.
        const int32_t row = RowAt(x, y);
        if (row >= 0)
            Select(row);
        listOpen_ = false;
        return;
    }
    if (ComboRect.Contains(x, y))
        OpenList();
    else if (ButtonRect.Contains(x, y))
        buttonDown_ = buttonHot_ = true;
}

void TLanguageChooser::MouseUp(TMouseButton button, int32_t x, int32_t y)
{
    if (button != mbLeft || !buttonDown_)
        return;
    buttonDown_ = false;
    if (ButtonRect.Contains(x, y))
        done_ = true;
}

void TLanguageChooser::MouseMove(int32_t x, int32_t y)
{
    buttonHot_ = !listOpen_ && ButtonRect.Contains(x, y);
    if (listOpen_) {
        const int32_t row = RowAt(x, y);
        if (row >= 0)
            hoverRow_ = row;
    }
}

void TLanguageChooser::Wheel(int32_t delta)
{
    const int32_t step = delta > 0 ? -1 : (delta < 0 ? 1 : 0);
    if (step == 0 || ItemCount() == 0)
        return;
    // An open list scrolls without touching highlight or selection; a closed one changes the
    // selection directly.
    if (listOpen_)
        topRow_ = std::clamp(topRow_ + step, 0, std::max(ItemCount() - VisibleRows(), 0));
    else
        Select(std::max(selected_, 0) + step);
}

void TLanguageChooser::KeyDown(TVirtualKey key)
{
    if (done_)
        return;
    switch (key) {
    case VK_UP:
    case VK_DOWN:
    case VK_HOME:
    case VK_END: {
        if (ItemCount() == 0)
            return;
        int32_t target = listOpen_ ? std::max(hoverRow_, 0) : std::max(selected_, 0);
        // With nothing selected, each of the four keys picks the first entry in the closed field,
        // even End.
        if (selected_ < 0 && !listOpen_)
            target = 0;
        else if (key == VK_UP)
            --target;
        else if (key == VK_DOWN)
            ++target;
        else
            target = key == VK_HOME ? 0 : ItemCount() - 1;
        target = std::clamp(target, 0, ItemCount() - 1);
        if (listOpen_) {
            hoverRow_ = target;
            ScrollTo(target);
        } else {
            Select(target);
        }
        return;
    }
    case VK_RETURN:
        if (listOpen_) {
            if (hoverRow_ >= 0)
                Select(hoverRow_);
            listOpen_ = false;
        } else {
            // selected_ may still be -1 here, so Result can be -1 even when there are names.
            done_ = true;
        }
        return;
    case VK_ESCAPE: listOpen_ = false; return;
    case VK_SPACE:
        if (!listOpen_)
            OpenList();
        return;
    default: return;
    }
}

void TLanguageChooser::Paint(TRgbaImage& image) const
{
    // The image must have its size before the canvas is made, since the canvas takes its clip
    // rectangle from it. The list is painted last so that it covers the button.
    image = TRgbaImage(Width, Height);
    TPixelCanvas canvas(image);
    PaintBackground(canvas);
    PaintCombo(canvas);
    PaintButton(canvas);
    if (listOpen_)
        PaintList(canvas);
}

void TLanguageChooser::PaintBackground(TPixelCanvas& canvas) const
{
    if (background_) {
        canvas.DrawImage(*background_, {0, 0, Width, Height});
        return;
    }
    canvas.VerticalGradient({0, 0, Width, Height}, PanelTop, PanelBottom);
    canvas.FrameRect({0, 0, Width, Height}, PanelFrame);
    canvas.FrameRect({1, 1, Width - 2, Height - 2}, PanelHighlight);
    // A globe above the list: the window speaks no language before one is chosen.
    const float cx = Width / 2.0f;
    const float cy = 24.0f;
    const float r = 15.0f;
    canvas.Ring(cx, cy, r, 2.0f, LightBlue);
    canvas.EllipseRing(cx, cy, r * 0.45f, r, 1.4f, LightBlue);
    canvas.FillRect({static_cast<int32_t>(cx - r), static_cast<int32_t>(cy), static_cast<int32_t>(2 * r) + 1, 1},
                    LightBlue);
    // At half the radius a circle is 0.866 of its full width, so these two lines, 7.5 above and
    // below cy, end close to the ring.
    canvas.FillRect({static_cast<int32_t>(cx - r * 0.86f), static_cast<int32_t>(cy - r * 0.5f),
                     static_cast<int32_t>(r * 1.72f) + 1, 1},
                    LightBlue);
    canvas.FillRect({static_cast<int32_t>(cx - r * 0.86f), static_cast<int32_t>(cy + r * 0.5f),
                     static_cast<int32_t>(r * 1.72f) + 1, 1},
                    LightBlue);
}

void TLanguageChooser::PaintCombo(TPixelCanvas& canvas) const
{
    const TPixelRect& box = ComboRect;
    canvas.FillRect(box, Beige);
    canvas.FrameRect(box, Wood);
    const TPixelRect arrowBox{box.Right() - 20, box.Top + 1, 19, box.Height - 2};
    canvas.VerticalGradient(arrowBox, LightBlue, Blue);
    // A small downward triangle.
    const int32_t ax = arrowBox.Left + arrowBox.Width / 2;
    const int32_t ay = arrowBox.Top + arrowBox.Height / 2 - 2;
    for (int32_t row = 0; row < 4; ++row)
        canvas.FillRect({ax - 3 + row, ay + row, 7 - 2 * row, 1}, Beige);
    if (selected_ >= 0) {
        canvas.SetClip({box.Left + 1, box.Top + 1, box.Width - 22, box.Height - 2});
        canvas.DrawText(box.Left + 6, TextTop(box), setup_.Names[selected_], DarkText, TextScale);
        canvas.ResetClip();
    }
}

void TLanguageChooser::PaintButton(TPixelCanvas& canvas) const
{
    const TPixelRect& box = ButtonRect;
    // Dragging off the button with the mouse held shows it released again, matching MouseUp, which
    // does not finish the window there.
    const bool pressed = buttonDown_ && buttonHot_;
    uint32_t top = LightBlue;
    uint32_t bottom = Blue;
    if (pressed) {
        top = Brighter(top, 0.9f);
        bottom = Brighter(bottom, 0.9f);
    } else if (buttonHot_) {
        top = Brighter(top, 1.15f);
        bottom = Brighter(bottom, 1.15f);
    }
    canvas.VerticalGradient(box, top, bottom);
    canvas.FrameRect(box, Wood);
    const int32_t shift = pressed ? 1 : 0;
    const int32_t textWidth = TPixelCanvas::TextWidth(setup_.ButtonCaption, TextScale);
    canvas.DrawText(box.Left + (box.Width - textWidth) / 2, TextTop(box) + shift, setup_.ButtonCaption, Beige,
                    TextScale);
}

void TLanguageChooser::PaintList(TPixelCanvas& canvas) const
{
    const TPixelRect list = ListRect();
    canvas.FillRect(list, Beige);
    canvas.FrameRect(list, Wood);
    const bool scrolls = ItemCount() > VisibleRows();
    const int32_t rowWidth = list.Width - 2 - (scrolls ? 5 : 0);
    for (int32_t i = 0; i < VisibleRows() && topRow_ + i < ItemCount(); ++i) {
        const int32_t item = topRow_ + i;
        const TPixelRect row{list.Left + 1, list.Top + 1 + i * RowHeight, rowWidth, RowHeight};
        const bool lit = item == hoverRow_;
        if (lit)
            canvas.FillRect(row, Blue);
        canvas.SetClip(row);
        canvas.DrawText(row.Left + 5, TextTop(row), setup_.Names[item], lit ? White : DarkText, TextScale);
        canvas.ResetClip();
    }
    if (scrolls) {
        // A thumb on the right shows where the visible rows lie in the whole list.
        const int32_t trackHeight = list.Height - 2;
        const int32_t thumbHeight = std::max(trackHeight * VisibleRows() / ItemCount(), 6);
        // The divisor is above zero because scrolls is true. With 10 items and 4 visible rows the
        // 80-pixel track gets a thumb of 32; at topRow_ 6 it starts at 74 + 48 * 6 / 6 = 122 and
        // ends right at the lower frame line.
        const int32_t thumbTop = list.Top + 1 + (trackHeight - thumbHeight) * topRow_ / (ItemCount() - VisibleRows());
        canvas.FillRect({list.Right() - 5, thumbTop, 4, thumbHeight}, LightBlue);
    }
}

} // namespace quorvane::platform
