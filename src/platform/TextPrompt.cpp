/*
 * Runs the modal prompt: runTextPrompt keeps the last shown frame as a backdrop and routes events
 * to a TextEntry through the state's textEntry hook. It then redraws through drawPrompt until the
 * entry is accepted or cancelled, or quit is requested. drawPrompt places everything with
 * promptLayout and puts back the transform, colours and alpha mode it changed. TextEntry edits by
 * whole UTF-8 characters, capped at kMaxBytes.
 */
#include "platform/TextPrompt.h"

#include "platform/Draw2D.h"
#include "platform/DrawList.h"
#include "platform/Font.h"
#include "platform/Graphics.h"
#include "platform/PlatformState.h"
#include "platform/s3eDevice.h"

#include <SDL.h>

#include <algorithm>
#include <vector>

namespace platform::detail {

namespace {

bool continuationByte(char c)
{
    // A UTF-8 continuation byte has the form 10xxxxxx; for example 0xA9 & 0xC0 gives 0x80.
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

// The last frame shown, kept as the prompt's backdrop (a plain colour when it
// cannot be read back).
SDL_Texture* grabBackdrop(SDL_Renderer* renderer, int w, int h)
{
    std::vector<uint32_t> pixels(static_cast<size_t>(w) * static_cast<size_t>(h));
    gfx::detail::rasterisePending();   // what was shown, held back or not
    // Any draws still held back are put on the screen first, so the read sees the frame. On a read
    // or texture failure the result is null, and the prompt draws on the cleared screen alone.
    if (SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_ABGR8888, pixels.data(), w * 4) != 0)
        return nullptr;
    SDL_Texture* texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ABGR8888, SDL_TEXTUREACCESS_STATIC, w, h);
    if (texture)
        SDL_UpdateTexture(texture, nullptr, pixels.data(), w * 4);
    return texture;
}

void drawPrompt(SDL_Texture* backdrop, const std::string& prompt, const std::string& text, bool caret)
{
    int w = 0, h = 0;
    windowPixelSize(w, h);
    SDL_Renderer* renderer = state().renderer;
    gfx::clear();
    if (backdrop)
        gfx::detail::renderCopy(renderer, backdrop, nullptr, nullptr);

    const draw2d::Matrix savedTransform = draw2d::getTransform();
    const uint32_t savedColour = draw2d::getColour();
    const int savedAlpha = draw2d::getAlphaMode();
    const uint32_t savedFontColour = font::getColour();
    draw2d::setTransform(draw2d::Matrix::identity());
    draw2d::setAlphaMode(draw2d::ALPHA_NORMAL);

    const PromptLayout at = promptLayout(w, h, prompt.c_str());
    // Values outside the int16_t range are clamped rather than wrapped; for example 40000 becomes
    // 32767, not a negative coordinate.
    const auto clip16 = [](int v) { return static_cast<int16_t>(std::clamp(v, -32768, 32767)); };

    draw2d::setColour(0xA0000000);   // dims the game behind the box
    draw2d::fillRect(0, 0, clip16(w), clip16(h));
    draw2d::setColour(0xF0402818);
    draw2d::fillRect(clip16(at.boxX), clip16(at.boxY), clip16(at.boxW), clip16(at.boxH));
    draw2d::setColour(0xFFFFFFFF);
    draw2d::fillRect(clip16(at.fieldX), clip16(at.fieldY), clip16(at.fieldW), clip16(at.lineH));
    // The rectangles are submitted before any text is drawn, so the text lands on top of them.
    gfx::flush();

    font::setScale(at.titleScale);
    font::setColour(0xFFFFFFFF);
    font::drawText(prompt.c_str(), at.boxX + at.pad, at.boxY + at.pad, at.boxW - 2 * at.pad, at.lineH,
                   font::ALIGN_LEFT, font::ALIGN_TOP);
    font::setScale(at.entryScale);
    // The end of a long text stays in view.
    std::string shown = text + (caret ? "_" : " ");
    // Drops characters from the front until the text fits. cut skips continuation bytes, so a
    // 3-byte character goes as one. At least one byte always remains.
    while (shown.size() > 1 && font::textWidth(shown.c_str()) > at.fieldW - 2 * at.pad) {
        size_t cut = 1;
        while (cut < shown.size() && continuationByte(shown[cut]))
            ++cut;
        shown.erase(0, cut);
    }
    font::setColour(0xFF000000);
    font::drawText(shown.c_str(), at.fieldX + at.pad, at.fieldY, at.fieldW - 2 * at.pad, at.lineH,
                   font::ALIGN_LEFT, font::ALIGN_MIDDLE);

    font::setColour(savedFontColour);
    draw2d::setColour(savedColour);
    draw2d::setAlphaMode(savedAlpha);
    draw2d::setTransform(savedTransform);
    gfx::swapBuffers();
}

} // namespace

PromptLayout promptLayout(int w, int h, const char* title)
{
    PromptLayout at;
    // With w=800 this gives min(780, max(640, 200)) = 640. With w=150 it gives 130, because w-20
    // wins over the 200 minimum.
    at.boxW = std::min(w - 20, std::max(w * 4 / 5, 200));
    // With h=600, lineH is 50, the box is 150 high and pad is 12.
    at.lineH = std::max(h / 12, 24);
    at.boxH = at.lineH * 3;
    at.boxX = (w - at.boxW) / 2;
    at.boxY = (h - at.boxH) / 2;
    at.pad = at.lineH / 4;
    at.fieldX = at.boxX + at.pad;
    at.fieldY = at.boxY + at.boxH - at.lineH - at.pad;
    at.fieldW = at.boxW - 2 * at.pad;
    // The game font's 24 pixels, growing with the window like the box around it.
    at.entryScale = std::max(4096, static_cast<int32_t>(at.lineH * 0.55 / 24.0 * 4096.0));
    // The title keeps to one line: a wrapped second line would fall behind the
    // entry field. It shrinks to fit, never below 12 pixels.
    at.titleScale = at.entryScale;
    // The title is measured once at the font's own size, and its width at a given scale is then
    // taken as width*scale/4096. With room 616, width 800 and entryScale 4693, the title is too
    // wide, so titleScale becomes 616*4096/800 = 3153.
    font::setScale(4096);
    const int32_t width = font::textWidth(title);
    const int room = at.boxW - 2 * at.pad;
    if (width > 0 && static_cast<int64_t>(width) * at.titleScale > static_cast<int64_t>(room) * 4096)
        at.titleScale = std::max(2048, static_cast<int32_t>(static_cast<int64_t>(room) * 4096 / width));
    // Glyphs drawn at another size round differently: measure again at the chosen one.
    font::setScale(at.titleScale);
    // Up to 20 steps of 2% each, never below 2048.
    for (int i = 0; i < 20 && at.titleScale > 2048 && font::textWidth(title) > room; ++i) {
        at.titleScale = std::max(2048, at.titleScale * 49 / 50);
        font::setScale(at.titleScale);
    }
    return at;
}

bool TextEntry::handle(const SDL_Event& event)
{
    switch (event.type) {
    case SDL_TEXTINPUT:
        insert(event.text.text);
        return true;
    // Composition in progress is taken without effect, so it never reaches the game.
    case SDL_TEXTEDITING:
        return true;
    case SDL_KEYDOWN:
        switch (event.key.keysym.scancode) {
        case SDL_SCANCODE_RETURN:
        case SDL_SCANCODE_KP_ENTER:
            outcome_ = Outcome::Accepted;
            break;
        case SDL_SCANCODE_ESCAPE:
            outcome_ = Outcome::Cancelled;
            break;
        case SDL_SCANCODE_BACKSPACE:
            backspace();
            break;
        case SDL_SCANCODE_V:
            if (event.key.keysym.mod & KMOD_CTRL) {
                // The clipboard text is freed with SDL_free once insert has copied what it keeps.
                if (char* clip = SDL_GetClipboardText()) {
                    insert(clip);
                    SDL_free(clip);
                }
            }
            break;
        default:
            break;
        }
        return true;   // no key press reaches the game while the prompt is up
    default:
        return false;  // key releases, the pointer, the window: as always
    }
}

void TextEntry::insert(const std::string& typed)
{
    std::string clean;
    for (const char c : typed) {
        if (c == '\n' || c == '\r')
            break;
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f)
            continue;
        clean += c;
    }
    // keep is the room left; text_ never exceeds kMaxBytes, so this cannot underflow. If
    // clean[keep] is a continuation byte, keep backs off to that character's lead byte. For
    // example, with room 3 and "é€" (C3 A9 E2 82 AC), byte 3 is 0x82, so keep becomes 2 and only
    // "é" is added.
    if (text_.size() + clean.size() > kMaxBytes) {
        size_t keep = kMaxBytes - text_.size();
        while (keep > 0 && keep < clean.size() && continuationByte(clean[keep]))
            --keep;
        clean.resize(keep);
    }
    text_ += clean;
}

void TextEntry::backspace()
{
    // Removes the trailing continuation bytes, then the lead byte.
    while (!text_.empty() && continuationByte(text_.back()))
        text_.pop_back();
    if (!text_.empty())
        text_.pop_back();
}

bool textPromptAvailable()
{
    return state().renderer != nullptr;
}

const char* runTextPrompt(const char* prompt)
{
    static std::string result;
    State& st = state();
    // A second prompt started while one is running gets null instead of nesting.
    if (!st.renderer || st.textEntry)
        return nullptr;
    int w = 0, h = 0;
    windowPixelSize(w, h);
    SDL_Texture* backdrop = grabBackdrop(st.renderer, w, h);

    TextEntry entry;
    // The hook refers to the local entry, so it is cleared before entry goes out of scope.
    st.textEntry = [&entry](const SDL_Event& e) { return entry.handle(e); };
    SDL_StartTextInput();
    const std::string title = prompt;
    while (entry.outcome() == TextEntry::Outcome::Editing && !st.quitRequested) {
        // The caret is shown for 500 ms, then hidden for 500 ms.
        drawPrompt(backdrop, title, entry.text(), (nowMs() / 500) % 2 == 0);
        s3eDeviceYield(33);
    }
    SDL_StopTextInput();
    st.textEntry = nullptr;
    if (backdrop)
        gfx::detail::destroyTexture(backdrop);
    if (entry.outcome() != TextEntry::Outcome::Accepted)
        return nullptr;
    // The static copy keeps the returned pointer valid after this returns. The next call
    // overwrites it.
    result = entry.text();
    return result.c_str();
}

} // namespace platform::detail
