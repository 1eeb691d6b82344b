#pragma once

#include "gui/UGUIeWindow.h"

#include <functional>
#include <string>

namespace quorvane {

class TGfxImage;

enum tTextAlign : uint8_t { aLeft, aRight, aCenter };

using TTextEditedEvent = std::function<void(TGUIObject* Sender)>;

// One line of text in the two-colour gradient of its skin.
class TGUIeLabel : public TGUIObject {
public:
    // A font number of -1 or 0 takes the root's default font.
    struct tOptions {
        float x = 0;
        float y = 0;
        uint8_t skin = 0;
        std::string text = "";
        std::string hint = "";
        int32_t fontNum = -1;
        bool precisePut = false;
        uint8_t fontSize = 2;
    };
    explicit TGUIeLabel(const tOptions& options);

    const std::string& OutText() const { return FText; }
    // Stores the text, measures it again and applies the alignment again.
    virtual void setText(std::string newText);
    virtual void RenderToTarget();
    void Render(platform::TGfxDevice* GameDevice, platform::TGfxRenderTargetTexture* RenderTarget) override;

    tTextAlign TextAlign() const { return FTextAlign; }
    // X names the left edge, the right edge or the centre.
    void SetTextAlign(tTextAlign Value);
    bool precisePut() const { return FprecisePut; }
    void SetPrecisePut(bool Value) { FprecisePut = Value; }
    // A key handler for an editable label: backspace deletes the last character, any other
    // key is appended.
    void EditTextKeyPress(TGUIObject* Sender, uint16_t Key);

    std::string FText;
    bool FprecisePut = false;
    TTextEditedEvent FTextEditedEvent;
    tTextAlign FTextAlign = aLeft;
    bool highlight = false;
    uint8_t skinNum = 0;
    uint8_t FontSize = 2;

protected:
    void Measure();
};

// A label with an image pattern before its text.
class TGUIeIconLabel : public TGUIeLabel {
public:
    // A distance of -1 puts 5 pixels between the image and the text.
    struct tOptions {
        float x = 0;
        float y = 0;
        uint8_t skin = 0;
        std::string text = "";
        TGfxImage* image = nullptr;
        int32_t pattern = 0;
        std::string hint = "";
        int32_t distance = -1;
    };
    explicit TGUIeIconLabel(const tOptions& options);

    int32_t Pattern() const { return FPattern; }
    void SetPattern(int32_t Value) { FPattern = Value; }
    void setText(std::string newText) override;
    void RenderToTarget() override;

    TGfxImage* FImage = nullptr;
    int32_t FPattern = 0;
    int32_t FTextDistance = 5;
};

// A long text wrapped into child labels within a width and a height; "<br> " breaks a line,
// and the printing may start at a later line.
class TGUIeFragmentedLabel : public TGUIeWindow {
public:
    // The width and height bound the text's lines.
    struct tOptions {
        float x = 0;
        float y = 0;
        int32_t width = 0;
        int32_t height = 0;
        int32_t skin = 0;
        std::string text = "";
        bool precisePut = false;
        int32_t startLine = 0;
    };
    explicit TGUIeFragmentedLabel(const tOptions& options);

    const std::string& OutText() const { return FText; }
    void setText(std::string Value);
    int32_t textHeight() const { return FtextHeight; }
    int32_t textDistance() const { return FTextDistance; }
    void setTextDistance(int32_t Value);
    int32_t startLine() const { return FStartLine; }
    void setStartLine(int32_t Value);
    // Lays the text out again into fresh line labels.
    void ResetData();

    std::string FText;
    int32_t FcurrentLabelID = 1;
    int32_t FtextHeight = 0;
    int32_t FTextDistance = -5;
    bool precisePut = false;
    int32_t FStartLine = 0;
    int32_t maxWidth = 0, maxHeight = 0;
    int32_t sumOfLines = 0;
    int32_t printedLines = 0;
};

} // namespace quorvane
