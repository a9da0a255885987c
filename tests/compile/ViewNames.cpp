// Built, never run: the names and types of the editing views that the main
// view and the views themselves reach: the step grid and its companions, the
// Song tab and its song views, the Structure tab and its fields, the note-map
// window.
#include "NameChecks.h"

#include "model/NoteMap.h"
#include "player/Engine.h"
#include "ui/views/EditFields.h"
#include "ui/views/LaneNames.h"
#include "ui/views/NoteMapPanel.h"
#include "ui/views/NotePanel.h"
#include "ui/views/PianoRoll.h"
#include "ui/views/SectionStrip.h"
#include "ui/views/SongTab.h"
#include "ui/views/SongView.h"
#include "ui/views/StepGrid.h"
#include "ui/views/StepStrip.h"
#include "ui/views/StrokeBars.h"
#include "ui/views/StructureTab.h"
#include "ui/views/Timeline.h"
#include "ui/views/VelocityLane.h"

#include <array>
#include <concepts>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

using namespace rv::names;
using namespace rv::ui;
using juce::Graphics;
using juce::MouseEvent;
using juce::String;
using std::optional;
using std::string;
using Cell = std::pair<string, int>;
using Wheel = juce::MouseWheelDetails;
using Lanes = std::set<string>;
using SectionAction = std::function<void(int, juce::Point<int>)>;
using FreezeWithMidi = std::function<void(int, const juce::File&)>;

// The step grid: its state, its callbacks and the note clipboard.
static_assert(std::derived_from<StepGrid, juce::Component>);
// Deriving from juce::TooltipClient obliges the grid to implement getTooltip, which is why that
// override is pinned below with the mouse and paint handlers.
static_assert(std::derived_from<StepGrid, juce::TooltipClient>);
// As a juce::FileDragAndDropTarget the grid must provide isInterestedInFileDrag and filesDropped,
// and both are checked near the end of keepStepGrid.
static_assert(std::derived_from<StepGrid, juce::FileDragAndDropTarget>);
// Edits are handed out as a whole rv::Pattern rather than one changed cell; setPattern and
// commitPattern below take the same type.
static_assert(is<std::function<void(const rv::Pattern&)>, decltype(StepGrid::onEdit)>);
// The per-lane callbacks carry only the lane key, and onLaneChanged and onSelectionChanged carry
// nothing, so a listener has to read any details from the grid itself.
static_assert(is<std::function<void(const string&)>, decltype(StepGrid::onLaneDice)>);
static_assert(is<std::function<void(const string&)>, decltype(StepGrid::onLaneLock)>);
static_assert(is<std::function<void()>, decltype(StepGrid::onLaneChanged)>);
static_assert(is<std::function<void()>, decltype(StepGrid::onSelectionChanged)>);
static_assert(is<std::function<void(const juce::File&)>, decltype(StepGrid::onMidiFile)>);
// content is one rv::GridContent value, and setContent replaces it along with two lane sets of the
// same std::set type as lockedLanes and regenLanes.
static_assert(is<rv::GridContent, decltype(StepGrid::content)>);
// Four plain ints: the offered space, matching the two ints of setAvailableSize, and the size of
// one step column and one lane row.
static_assert(is<int, decltype(StepGrid::availableWidth)>);
static_assert(is<int, decltype(StepGrid::availableHeight)>);
static_assert(is<int, decltype(StepGrid::stepWidth)>);
static_assert(is<int, decltype(StepGrid::rowHeight)>);
// Being std::set values, each lane key appears at most once, and iteration runs in key order
// rather than display order.
static_assert(is<Lanes, decltype(StepGrid::lockedLanes)>);
static_assert(is<Lanes, decltype(StepGrid::regenLanes)>);
// An empty playingStep means no step is marked, and setPlayingStep takes this same optional<int>.
static_assert(is<optional<int>, decltype(StepGrid::playingStep)>);
static_assert(is<string, decltype(StepGrid::selectedLane)>);
// selection holds at most one cell as a lane key and step index pair, and pasteHit and
// selectedCell use the same Cell type.
static_assert(is<optional<Cell>, decltype(StepGrid::selection)>);
// Drag is a nested struct that exists only while the optional is set, and it bundles a lane, a
// step, a hit and a whole pattern.
static_assert(is<optional<StepGrid::Drag>, decltype(StepGrid::drag)>);
static_assert(is<string, decltype(StepGrid::Drag::lane)>);
static_assert(is<int, decltype(StepGrid::Drag::step)>);
static_assert(is<rv::Hit, decltype(StepGrid::Drag::hit)>);
static_assert(is<rv::Pattern, decltype(StepGrid::Drag::pattern)>);
static_assert(is<bool, decltype(StepGrid::Drag::wasSelected)>);
// target uses the same optional Cell type as selection, so a drag may have no target cell at all.
static_assert(is<optional<Cell>, decltype(StepGrid::Drag::target)>);
static_assert(is<string, decltype(StepGrid::Spot::lane)>);
static_assert(is<int, decltype(StepGrid::Spot::step)>);
// These comparisons compile only if Spot::Kind has enumerators named nothing, cell, padlock, dice
// and label, and they also prove that each compared pair holds distinct values.
static_assert(StepGrid::Spot::Kind::nothing != StepGrid::Spot::Kind::cell);
static_assert(StepGrid::Spot::Kind::padlock != StepGrid::Spot::Kind::dice);
static_assert(StepGrid::Spot::Kind::label != StepGrid::Spot::Kind::nothing);
static_assert(is<StepGrid::Spot::Kind, decltype(StepGrid::Spot::kind)>);

void keepStepGrid()
{
    keepConstructor<StepGrid>();
    // Whether anything changed: the same content again repaints nothing.
    keepOwn<bool (StepGrid::*)(const rv::GridContent&, const Lanes&, const Lanes&)>(&StepGrid::setContent);
    keepOwn<void (StepGrid::*)(const rv::Pattern&)>(&StepGrid::setPattern);
    keepOwn<void (StepGrid::*)(optional<int>)>(&StepGrid::setPlayingStep);
    keepOwn<void (StepGrid::*)(int, int)>(&StepGrid::setAvailableSize);
    keepOwn<void (StepGrid::*)()>(&StepGrid::fitToSize);
    keepOwn<bool (StepGrid::*)() const>(&StepGrid::isFrozen);
    // stepX maps a step index to an int position, while stepAtX goes the other way from a float x
    // and returns an optional, so an x outside the columns can yield no step.
    keepOwn<int (StepGrid::*)(int) const>(&StepGrid::stepX);
    keepOwn<optional<int> (StepGrid::*)(float) const>(&StepGrid::stepAtX);
    keepOwn<StepGrid::Spot (StepGrid::*)(float, float) const>(&StepGrid::partAt);
    keepOwn<String (StepGrid::*)(const string&) const>(&StepGrid::laneLabel);
    keepOwn<String (StepGrid::*)(const string&, optional<int>) const>(&StepGrid::cellTooltip);
    // The pointer type is non-const because juce::TooltipClient declares getTooltip without const,
    // so a const override would not match it.
    keepOwn<String (StepGrid::*)()>(&StepGrid::getTooltip);
    keepOwn<void (StepGrid::*)(Graphics&)>(&StepGrid::paint);
    keepOwn<void (StepGrid::*)(const MouseEvent&)>(&StepGrid::mouseDown);
    keepOwn<void (StepGrid::*)(const MouseEvent&)>(&StepGrid::mouseDrag);
    keepOwn<void (StepGrid::*)(const MouseEvent&)>(&StepGrid::mouseUp);
    // The wheel handler takes juce::MouseWheelDetails as well as the event, the signature
    // juce::Component's virtual uses.
    keepOwn<void (StepGrid::*)(const MouseEvent&, const Wheel&)>(&StepGrid::mouseWheelMove);

    // From here down are the editing steps, and each works on a whole rv::Pattern or a lane and
    // step pair rather than on screen coordinates.
    keepOwn<void (StepGrid::*)(const rv::Pattern&)>(&StepGrid::commitPattern);
    keepOwn<void (StepGrid::*)(const string&, int)>(&StepGrid::selectCell);
    // changeVelocity takes a double amount for one cell, while setHit takes an optional hit, so an
    // empty value can be passed for a cell.
    keepOwn<void (StepGrid::*)(const string&, int, double)>(&StepGrid::changeVelocity);
    keepOwn<void (StepGrid::*)(const string&, int, optional<rv::Hit>)>(&StepGrid::setHit);
    // movedPattern is const: it computes a pattern from a Drag without changing the grid, so
    // storing the result is left to another call.
    keepOwn<rv::Pattern (StepGrid::*)(const StepGrid::Drag&) const>(&StepGrid::movedPattern);
    keepOwn<optional<Cell> (StepGrid::*)() const>(&StepGrid::selectedCell);
    keepOwn<bool (StepGrid::*)() const>(&StepGrid::hasSelectedHit);
    // copyHit, cutHit and deleteHit take no cell and return bool, so they work from state the grid
    // already holds and report an outcome.
    keepOwn<bool (StepGrid::*)()>(&StepGrid::copyHit);
    keepOwn<bool (StepGrid::*)()>(&StepGrid::cutHit);
    keepOwn<bool (StepGrid::*)()>(&StepGrid::deleteHit);
    // pasteHit takes an optional Cell, so a caller can either name the target or pass nothing.
    keepOwn<bool (StepGrid::*)(optional<Cell>)>(&StepGrid::pasteHit);
    keepOwn<bool (StepGrid::*)(const juce::StringArray&)>(&StepGrid::isInterestedInFileDrag);
    keepOwn<void (StepGrid::*)(const juce::StringArray&, int, int)>(&StepGrid::filesDropped);

    // noteClipboard is a variable, not a member: its address has type optional<rv::Hit>*, so it
    // holds at most one hit outside any single StepGrid.
    keep<optional<rv::Hit>*>(&noteClipboard);
    // The cell painters and hitColour are free functions that get the Graphics, the bounds and the
    // colours as arguments, so they need no grid instance; the filled painter also takes an
    // optional second colour.
    keep<void (*)(Graphics&, juce::Rectangle<float>, juce::Colour, optional<juce::Colour>, const optional<rv::Hit>&)>(
        &drawFilledCell);
    keep<void (*)(Graphics&, juce::Rectangle<float>, juce::Colour, const optional<rv::Hit>&)>(&drawLedCell);
    keep<juce::Colour (*)(optional<juce::Colour>, int)>(&hitColour);
}

// The velocity lane and the step strip beside the grid.
static_assert(std::derived_from<VelocityLane, juce::Component>);
// VelocityLane is a tooltip client too and supplies its own getTooltip.
static_assert(std::derived_from<VelocityLane, juce::TooltipClient>);
// grid is a reference, so a VelocityLane must not outlive the grid it was built with and can never
// be pointed at another grid.
static_assert(is<StepGrid&, decltype(VelocityLane::grid)>);
// before and working each hold either nothing or a full rv::Pattern value of their own.
static_assert(is<optional<rv::Pattern>, decltype(VelocityLane::before)>);
static_assert(is<optional<rv::Pattern>, decltype(VelocityLane::working)>);
static_assert(std::derived_from<StepStrip, juce::Component>);
// StepStrip keeps references to both the grid and a juce::Viewport, matching its two-argument
// constructor, so both must outlive the strip.
static_assert(is<StepGrid&, decltype(StepStrip::grid)>);
static_assert(is<juce::Viewport&, decltype(StepStrip::viewport)>);

void keepVelocityLane()
{
    keepConstructor<VelocityLane, StepGrid&>();
    keepOwn<optional<int> (VelocityLane::*)(float) const>(&VelocityLane::stepAtX);
    // strokeAtX returns a plain int rather than stepAtX's optional, so it gives a value for every
    // x.
    keepOwn<int (VelocityLane::*)(float, int, int) const>(&VelocityLane::strokeAtX);
    keepOwn<void (VelocityLane::*)(const MouseEvent&)>(&VelocityLane::setVelocityAt);
    keepOwn<String (VelocityLane::*)()>(&VelocityLane::getTooltip);
    keepOwn<void (VelocityLane::*)(const MouseEvent&)>(&VelocityLane::mouseDown);
    keepOwn<void (VelocityLane::*)(const MouseEvent&)>(&VelocityLane::mouseDrag);
    keepOwn<void (VelocityLane::*)(const MouseEvent&)>(&VelocityLane::mouseUp);
    keepOwn<void (VelocityLane::*)(const MouseEvent&, const Wheel&)>(&VelocityLane::mouseWheelMove);
    keepOwn<void (VelocityLane::*)(Graphics&)>(&VelocityLane::paint);
    keepConstructor<StepStrip, StepGrid&, juce::Viewport&>();
    keepOwn<void (StepStrip::*)(Graphics&)>(&StepStrip::paint);
    keep<juce::Colour (*)(int)>(&velocityColour);
    // withStrokeVelocity returns a new rv::Hit by value from a const one, so the hit passed in is
    // left unchanged.
    keep<rv::Hit (*)(const rv::Hit&, int, int)>(&withStrokeVelocity);
}

// The note panel and its stroke bars.
static_assert(std::derived_from<NotePanel, juce::Component>);
// The note panel also holds the grid by reference, under the same lifetime rule as VelocityLane.
static_assert(is<StepGrid&, decltype(NotePanel::grid)>);
// The labels, buttons, bars and combo boxes are held by value, so they live exactly as long as the
// panel.
static_assert(is<juce::Label, decltype(NotePanel::title)>);
static_assert(is<juce::Label, decltype(NotePanel::strokesLabel)>);
static_assert(is<juce::Label, decltype(NotePanel::levelsLabel)>);
static_assert(is<juce::Label, decltype(NotePanel::chanceLabel)>);
static_assert(is<juce::Label, decltype(NotePanel::cycleLabel)>);
static_assert(is<juce::Label, decltype(NotePanel::chanceValue)>);
static_assert(is<juce::Label, decltype(NotePanel::ofEvery)>);
// The stroke and chance buttons come in fixed arrays of four, sized at compile time.
static_assert(is<std::array<juce::TextButton, 4>, decltype(NotePanel::strokeButtons)>);
static_assert(is<std::array<juce::TextButton, 4>, decltype(NotePanel::chanceButtons)>);
static_assert(is<juce::TextButton, decltype(NotePanel::resetLevels)>);
static_assert(is<StrokeBars, decltype(NotePanel::bars)>);
static_assert(is<juce::ComboBox, decltype(NotePanel::onBox)>);
static_assert(is<juce::ComboBox, decltype(NotePanel::everyBox)>);
static_assert(std::derived_from<StrokeBars, juce::Component>);
static_assert(std::derived_from<StrokeBars, juce::TooltipClient>);
// StrokeBars holds no grid reference; it reaches its data only through three std::function
// members: a getter returning an optional hit, a bool query and a change handler that takes the
// new hit.
static_assert(is<std::function<optional<rv::Hit>()>, decltype(StrokeBars::getHit)>);
static_assert(is<std::function<bool()>, decltype(StrokeBars::canEdit)>);
static_assert(is<std::function<void(const rv::Hit&)>, decltype(StrokeBars::onChange)>);
// dragHit is an optional hit kept inside the bars themselves, apart from whatever getHit returns.
static_assert(is<optional<rv::Hit>, decltype(StrokeBars::dragHit)>);

void keepNotePanel()
{
    keepConstructor<NotePanel, StepGrid&>();
    // selectedHit is const and returns an optional, so having no hit gives an empty result;
    // applyToSelectedHit takes the new hit by const reference.
    keepOwn<optional<rv::Hit> (NotePanel::*)() const>(&NotePanel::selectedHit);
    keepOwn<void (NotePanel::*)(const rv::Hit&)>(&NotePanel::applyToSelectedHit);
    keepOwn<void (NotePanel::*)()>(&NotePanel::refresh);
    keepOwn<void (NotePanel::*)()>(&NotePanel::resized);
    keepOwn<void (NotePanel::*)(Graphics&)>(&NotePanel::paint);
    keepOwn<void (NotePanel::*)(const MouseEvent&, const Wheel&)>(&NotePanel::mouseWheelMove);
    keepConstructor<StrokeBars>();
    keepOwn<int (StrokeBars::*)(float, int) const>(&StrokeBars::strokeAtX);
    keepOwn<void (StrokeBars::*)(const MouseEvent&)>(&StrokeBars::setStrokeFromMouse);
    keepOwn<String (StrokeBars::*)()>(&StrokeBars::getTooltip);
    keepOwn<void (StrokeBars::*)(const MouseEvent&)>(&StrokeBars::mouseDown);
    keepOwn<void (StrokeBars::*)(const MouseEvent&)>(&StrokeBars::mouseDrag);
    keepOwn<void (StrokeBars::*)(const MouseEvent&)>(&StrokeBars::mouseUp);
    keepOwn<void (StrokeBars::*)(const MouseEvent&, const Wheel&)>(&StrokeBars::mouseWheelMove);
    keepOwn<void (StrokeBars::*)(Graphics&)>(&StrokeBars::paint);
}

// The Song tab.
static_assert(std::derived_from<SongTab, juce::Component>);
// Both section menus use SectionAction, an int plus a juce::Point<int>, while onSectionMenu takes
// an optional point and so can be raised without a position.
static_assert(is<SectionAction, decltype(SongTab::onBarsMenu)>);
static_assert(is<SectionAction, decltype(SongTab::onFillMenu)>);
static_assert(is<std::function<void(optional<juce::Point<int>>)>, decltype(SongTab::onSectionMenu)>);
// view is a juce::String, and setView takes the same String type plus a bool.
static_assert(is<String, decltype(SongTab::view)>);
static_assert(is<int, decltype(SongTab::lastFrozenBar)>);
// The Song tab owns its StepGrid by value, so any VelocityLane, StepStrip or NotePanel built on
// this grid must be gone before the tab is.
static_assert(is<StepGrid, decltype(SongTab::grid)>);
// songArea and gridArea are int rectangles, the same type layoutGridToolbar receives.
static_assert(is<juce::Rectangle<int>, decltype(SongTab::songArea)>);
static_assert(is<juce::Rectangle<int>, decltype(SongTab::gridArea)>);
static_assert(is<optional<int>, decltype(SongTab::lastSelected)>);
// The strip and the roll each get their own FollowState, so each has its own following flag and
// lastViewX.
static_assert(is<SongTab::FollowState, decltype(SongTab::stripFollow)>);
static_assert(is<SongTab::FollowState, decltype(SongTab::rollFollow)>);
static_assert(is<bool, decltype(SongTab::FollowState::following)>);
static_assert(is<int, decltype(SongTab::FollowState::lastViewX)>);

void keepSongTab()
{
    // The tab is built from a session and a juce::PropertiesFile, both by non-const reference, so
    // both must outlive it.
    keepConstructor<SongTab, rv::Session&, juce::PropertiesFile&>();
    keepOwn<void (SongTab::*)(const String&, bool)>(&SongTab::setView);
    keepOwn<void (SongTab::*)()>(&SongTab::resized);
    keepOwn<void (SongTab::*)(Graphics&)>(&SongTab::paint);
    keepOwn<void (SongTab::*)()>(&SongTab::syncFromSession);
    keepOwn<void (SongTab::*)()>(&SongTab::refresh);
    keepOwn<void (SongTab::*)(int)>(&SongTab::scrollToSection);
    // followPlayhead takes optional<int>, the same type as SongView::playhead.
    keepOwn<void (SongTab::*)(optional<int>)>(&SongTab::followPlayhead);
    keepOwn<void (SongTab::*)(int)>(&SongTab::setCustomRangeEnd);
    // buildSongView is const and returns a SongView by value, which depends on SongView being
    // semiregular, as checked further down.
    keepOwn<SongView (SongTab::*)() const>(&SongTab::buildSongView);
    keepOwn<void (SongTab::*)()>(&SongTab::playGrid);
    keepOwn<void (SongTab::*)(juce::Rectangle<int>)>(&SongTab::layoutGridToolbar);
    // The motif popups are built here and shown by their caller.
    keepOwn<juce::PopupMenu (SongTab::*)(int)>(&SongTab::sectionMotifMenu);
    keepOwn<juce::PopupMenu (SongTab::*)(int)>(&SongTab::addMotifMenu);
    keepOwn<juce::PopupMenu (SongTab::*)(int)>(&SongTab::motifMenu);
    keepOwn<void (SongTab::*)(const MouseEvent&)>(&SongTab::mouseDown);
}

// The song views' model.
static_assert(is<const rv::RenderedSong*, decltype(SongView::rendered)>);
static_assert(is<optional<int>, decltype(SongView::selected)>);
// varied and edited are std::set<int>, so each index appears once and iterates in ascending order.
static_assert(is<std::set<int>, decltype(SongView::varied)>);
static_assert(is<std::set<int>, decltype(SongView::edited)>);
static_assert(is<optional<int>, decltype(SongView::playhead)>);
static_assert(is<int, decltype(SongView::cursor)>);
// range is an optional pair of ints, so a view can also carry no range at all.
static_assert(is<optional<std::pair<int, int>>, decltype(SongView::range)>);
// colours uses the same vector of juce::Colour that sectionColours returns for a list of sections.
static_assert(is<std::vector<juce::Colour>, decltype(SongView::colours)>);
static_assert(is<int, decltype(SongView::meterNumerator)>);
static_assert(is<int, decltype(SongView::meterDenominator)>);
static_assert(is<bool, decltype(SongView::liveDraw)>);
static_assert(is<int, decltype(SongView::motifCount)>);
// semiregular requires SongView to be default-constructible and copyable, which returning it by
// value from buildSongView relies on.
static_assert(std::semiregular<SongView>);

// The timeline and the section strip.
static_assert(std::derived_from<SectionStrip, juce::Component>);
// Like the grid, the strip is both a tooltip client and a file drop target.
static_assert(std::derived_from<SectionStrip, juce::TooltipClient>);
static_assert(std::derived_from<SectionStrip, juce::FileDragAndDropTarget>);
static_assert(is<std::function<void(int)>, decltype(SectionStrip::onSelect)>);
static_assert(is<SectionAction, decltype(SectionStrip::onBarsMenu)>);
static_assert(is<SectionAction, decltype(SectionStrip::onFillMenu)>);
static_assert(is<SectionAction, decltype(SectionStrip::onMotifMenu)>);
static_assert(is<SectionAction, decltype(SectionStrip::onMenu)>);
// FreezeWithMidi carries an int and a juce::File, and the piano roll has a callback of the same
// type.
static_assert(is<FreezeWithMidi, decltype(SectionStrip::onFreezeWithMidi)>);
static_assert(is<int, decltype(SectionStrip::rows)>);
// BlockRect pairs a section index with a float rectangle given as x, y, w and h, and blockRects
// returns a vector of them.
static_assert(is<int, decltype(BlockRect::index)>);
static_assert(is<float, decltype(BlockRect::x)>);
static_assert(is<float, decltype(BlockRect::y)>);
static_assert(is<float, decltype(BlockRect::w)>);
static_assert(is<float, decltype(BlockRect::h)>);

void keepSectionStrip()
{
    // timelineX and sectionColours are free functions, so no strip instance is needed to call
    // them.
    keep<float (*)(int)>(&timelineX);
    keep<std::vector<juce::Colour> (*)(const std::vector<rv::Section>&)>(&sectionColours);
    keepConstructor<SectionStrip>();
    keepOwn<void (SectionStrip::*)(const SongView&)>(&SectionStrip::setSong);
    keepOwn<std::vector<BlockRect> (SectionStrip::*)() const>(&SectionStrip::blockRects);
    // blockAt maps a float point to an optional index, while blockAtTick goes the other way from
    // an int to an optional point.
    keepOwn<optional<int> (SectionStrip::*)(juce::Point<float>) const>(&SectionStrip::blockAt);
    keepOwn<optional<juce::Point<float>> (SectionStrip::*)(int) const>(&SectionStrip::blockAtTick);
    keepOwn<int (SectionStrip::*)(int) const>(&SectionStrip::preferredWidth);
    // rowsFor is const and computes an int from two ints without changing the rows field.
    keepOwn<int (SectionStrip::*)(int, int) const>(&SectionStrip::rowsFor);
    keepOwn<void (SectionStrip::*)(const MouseEvent&)>(&SectionStrip::mouseMove);
    keepOwn<void (SectionStrip::*)(const MouseEvent&)>(&SectionStrip::mouseDown);
    keepOwn<void (SectionStrip::*)(Graphics&)>(&SectionStrip::paint);
    keepOwn<String (SectionStrip::*)()>(&SectionStrip::getTooltip);
    keepOwn<bool (SectionStrip::*)(const juce::StringArray&)>(&SectionStrip::isInterestedInFileDrag);
    keepOwn<void (SectionStrip::*)(const juce::StringArray&, int, int)>(&SectionStrip::filesDropped);
}

// The piano roll and its lane names.
static_assert(std::derived_from<PianoRoll, juce::Component>);
static_assert(std::derived_from<PianoRoll, juce::FileDragAndDropTarget>);
// The roll reports a section pick and two kinds of ruler click, each with a single int.
static_assert(is<std::function<void(int)>, decltype(PianoRoll::onSelect)>);
static_assert(is<std::function<void(int)>, decltype(PianoRoll::onRulerClick)>);
static_assert(is<std::function<void(int)>, decltype(PianoRoll::onRulerRightClick)>);
static_assert(is<SectionAction, decltype(PianoRoll::onMenu)>);
static_assert(is<FreezeWithMidi, decltype(PianoRoll::onFreezeWithMidi)>);
// lanes is an ordered vector of keys while hitLanes is a set, so lanes keeps its own order and can
// differ in size from hitLanes.
static_assert(is<std::vector<string>, decltype(PianoRoll::lanes)>);
static_assert(is<Lanes, decltype(PianoRoll::hitLanes)>);
// LaneNames is a separate component built from the roll by const reference, so it can read the
// roll but not edit it.
static_assert(std::derived_from<LaneNames, juce::Component>);

void keepPianoRoll()
{
    keepConstructor<PianoRoll>();
    keepOwn<void (PianoRoll::*)(const SongView&)>(&PianoRoll::setSong);
    // sectionAtX maps a float x to an optional section index.
    keepOwn<optional<int> (PianoRoll::*)(float) const>(&PianoRoll::sectionAtX);
    keepOwn<void (PianoRoll::*)(const MouseEvent&)>(&PianoRoll::mouseDown);
    keepOwn<void (PianoRoll::*)(Graphics&)>(&PianoRoll::paint);
    keepOwn<bool (PianoRoll::*)(const juce::StringArray&)>(&PianoRoll::isInterestedInFileDrag);
    keepOwn<void (PianoRoll::*)(const juce::StringArray&, int, int)>(&PianoRoll::filesDropped);
    keepConstructor<LaneNames, const PianoRoll&>();
    keepOwn<void (LaneNames::*)(Graphics&)>(&LaneNames::paint);
}

// The Structure tab, its rows and its fields.
static_assert(std::derived_from<StructureTab, juce::Component>);
// Row is a component class nested inside StructureTab.
static_assert(std::derived_from<StructureTab::Row, juce::Component>);
// Rows are owned through unique_ptr, so each Row keeps a fixed address while the vector grows.
static_assert(is<std::vector<std::unique_ptr<StructureTab::Row>>, decltype(StructureTab::rows)>);
// Both field types derive from juce::SettableTooltipClient, so each carries a tooltip string set
// from outside.
static_assert(std::derived_from<TextField, juce::SettableTooltipClient>);
static_assert(std::derived_from<NumberField, juce::SettableTooltipClient>);
// TextField's onCommit carries no value, so a listener has to read the text back, while
// NumberField's onChange passes the new int.
static_assert(is<std::function<void()>, decltype(TextField::onCommit)>);
static_assert(is<std::function<void(int)>, decltype(NumberField::onChange)>);

void keepStructureTab()
{
    keepConstructor<StructureTab, rv::Session&>();
    keepOwn<void (StructureTab::*)()>(&StructureTab::refresh);
    keepOwn<void (StructureTab::*)()>(&StructureTab::rebuildRows);
    keepOwn<void (StructureTab::*)()>(&StructureTab::commitSongSettings);
    keepOwn<rv::Section (StructureTab::*)(int)>(&StructureTab::sectionFromRow);
    // everyBarsChoices is checked as a plain function pointer, which makes it a static member: it
    // fills a ComboBox from an int with no StructureTab needed.
    keepOwn<void (*)(juce::ComboBox&, int)>(&StructureTab::everyBarsChoices);
    keepOwn<void (StructureTab::*)(Graphics&)>(&StructureTab::paint);
    keepOwn<void (StructureTab::*)()>(&StructureTab::resized);

    using Row = StructureTab::Row;
    // A Row takes its owning tab by reference plus an int.
    keepConstructor<Row, StructureTab&, int>();
    // Row::refresh receives a section, the song, two bools and a colour as arguments.
    keepOwn<void (Row::*)(const rv::Section&, const rv::Song&, bool, juce::Colour, bool)>(&Row::refresh);
    keepOwn<void (Row::*)()>(&Row::commit);
    keepOwn<void (Row::*)(const MouseEvent&)>(&Row::mouseDown);
    keepOwn<void (Row::*)(Graphics&)>(&Row::paint);
    keepOwn<void (Row::*)()>(&Row::resized);

    keepConstructor<TextField>();
    keepOwn<void (TextField::*)(const String&)>(&TextField::setCommittedText);
    // hasPendingEdit and focusGained are taken with keep rather than keepOwn, and focusGained has
    // the FocusChangeType signature of juce::Component's virtual.
    keep<bool (TextField::*)() const>(&TextField::hasPendingEdit);
    keep<void (TextField::*)(juce::Component::FocusChangeType)>(&TextField::focusGained);
    // NumberField is built from three ints and a String.
    keepConstructor<NumberField, int, int, int, String>();
    keepOwn<void (NumberField::*)(int)>(&NumberField::setValue);
    keepOwn<void (NumberField::*)()>(&NumberField::commitText);
    keepOwn<void (NumberField::*)(const MouseEvent&, const Wheel&)>(&NumberField::mouseWheelMove);
    keep<bool (NumberField::*)() const>(&NumberField::hasPendingEdit);
    keep<void (NumberField::*)(juce::Component::FocusChangeType)>(&NumberField::focusGained);
    // parseMeterText returns an optional, so text that gives no meter can yield nothing; otherwise
    // it returns a pair of ints.
    keep<optional<std::pair<int, int>> (*)(const String&)>(&parseMeterText);
}

// The note-map window.
static_assert(std::derived_from<NoteMapPanel, juce::Component>);
// As a juce::Timer, the panel gets timerCallback calls on the message thread while its timer runs.
static_assert(std::derived_from<NoteMapPanel, juce::Timer>);
static_assert(is<std::function<void(const string&)>, decltype(NoteMapPanel::onClose)>);
static_assert(is<string, decltype(NoteMapPanel::Row::lane)>);

void keepNoteMapPanel()
{
    // The mapping is passed by const reference and the engine by non-const reference, so both must
    // outlive the panel, while the juce::File is taken by value.
    keepConstructor<NoteMapPanel, const rv::DrumMapping&, rv::Engine&, juce::File>();
    // noteLabel turns an int into display text, and noteMapSlug turns display text into a
    // std::string.
    keep<String (*)(int)>(&noteLabel);
    keep<string (*)(const String&)>(&noteMapSlug);
    keepOwn<bool (NoteMapPanel::*)()>(&NoteMapPanel::updateBlackKeyWarning);
    keepOwn<void (NoteMapPanel::*)(Graphics&)>(&NoteMapPanel::paint);
    keepOwn<void (NoteMapPanel::*)()>(&NoteMapPanel::resized);
    keepOwn<void (NoteMapPanel::*)()>(&NoteMapPanel::timerCallback);
    keepOwn<void (NoteMapPanel::*)(const string&)>(&NoteMapPanel::setLearning);
    keepOwn<void (NoteMapPanel::*)(int)>(&NoteMapPanel::playNote);
    // nextEarNote is const and maps an optional int to an optional int, so choosing a note leaves
    // the panel unchanged; answerEarNote takes an optional lane key.
    keepOwn<optional<int> (NoteMapPanel::*)(optional<int>) const>(&NoteMapPanel::nextEarNote);
    keepOwn<void (NoteMapPanel::*)(const optional<string>&)>(&NoteMapPanel::answerEarNote);
    keepOwn<void (NoteMapPanel::*)()>(&NoteMapPanel::startEarNotes);
    keepOwn<void (NoteMapPanel::*)()>(&NoteMapPanel::updateFindByEar);
    keepOwn<void (NoteMapPanel::*)()>(&NoteMapPanel::saveAs);
    // The name dialog's answer: the button pressed and the name typed.
    keepOwn<void (NoteMapPanel::*)(int, const String&)>(&NoteMapPanel::writeNoteMap);
}

} // namespace

// Calling each keep function from main brings its body into the build, which is all this file
// needs.
int main()
{
    keepStepGrid();
    keepVelocityLane();
    keepNotePanel();
    keepSongTab();
    keepSectionStrip();
    keepPianoRoll();
    keepStructureTab();
    keepNoteMapPanel();
    return 0;
}
