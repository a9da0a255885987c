#pragma once

#include "model/RenderedSong.h"

#include <juce_graphics/juce_graphics.h>

#include <optional>
#include <set>
#include <utility>
#include <vector>

namespace rv::ui {

// What the two song views (the section strip and the piano roll) draw. The Song
// tab builds one from the session on every refresh and hands each view a copy.
struct SongView
{
    // The session's rendered song, or null. The session replaces its rendered
    // song in place, so the pointer stays valid for the session's life; a model
    // never outlives the session it points into, and copies share the song.
    const RenderedSong* rendered = nullptr;
    std::optional<int> selected;
    std::set<int> varied; // sections with a variation of their own
    std::set<int> edited; // live sections with groove or fill edits
    std::optional<int> playhead;
    int cursor = 0;
    std::optional<std::pair<int, int>> range;
    std::vector<juce::Colour> colours; // one per song section
    int meterNumerator = 4;
    int meterDenominator = 4;
    bool liveDraw = false;
    int motifCount = 1;
};

// Everything a model says but the playhead. The song object itself is compared
// by address: the session renders again in place, and the Song tab hands the
// views a fresh model after every change.
inline bool sameButPlayhead(const SongView& a, const SongView& b)
{
    return a.rendered == b.rendered && a.selected == b.selected && a.varied == b.varied && a.edited == b.edited
           && a.cursor == b.cursor && a.range == b.range && a.colours == b.colours
           && a.meterNumerator == b.meterNumerator && a.meterDenominator == b.meterDenominator
           && a.liveDraw == b.liveDraw && a.motifCount == b.motifCount;
}

inline bool sameSongView(const SongView& a, const SongView& b)
{
    return a.playhead == b.playhead && sameButPlayhead(a, b);
}

// Moves the playhead of a view's shown model and repaints its old and new
// places (repaintPlayhead reads the shown model); nothing when it stays.
template <typename RepaintPlayhead>
void showPlayhead(SongView& shown, std::optional<int> playhead, RepaintPlayhead repaintPlayhead)
{
    if (shown.playhead == playhead)
        return;
    repaintPlayhead();
    shown.playhead = playhead;
    repaintPlayhead();
}

// Takes a new model into a view's shown one and repaints what it changed:
// nothing when it is the same, the playhead's old and new places when only the
// playhead moved (repaintPlayhead reads the shown model), else the whole view.
template <typename RepaintAll, typename RepaintPlayhead>
void showSongView(SongView& shown, const SongView& song, RepaintAll repaintAll, RepaintPlayhead repaintPlayhead)
{
    if (sameSongView(song, shown))
        return;
    if (!sameButPlayhead(song, shown))
    {
        shown = song;
        repaintAll();
        return;
    }
    showPlayhead(shown, song.playhead, repaintPlayhead);
}

} // namespace rv::ui
