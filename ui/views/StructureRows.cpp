// The Structure tab's rows: only the sections in sight have one, and the keys
// walk the whole table as if every section had.
#include "ui/views/StructureTab.h"

#include "session/Session.h"
#include "ui/views/Timeline.h"

#include <algorithm>
#include <stdexcept>

namespace rv::ui {
namespace {

// Tab and Shift+Tab over the table in the order of a table with a row for
// every section: within a row left to right, from a row's last widget to the
// next section's first, into the table at the first section and back into it
// at the last. The row reached is built and scrolled into sight first.
class TableKeys : public juce::KeyboardFocusTraverser
{
public:
    explicit TableKeys(StructureTab& owner) : tab(owner) {}

    juce::Component* getNextComponent(juce::Component* current) override
    {
        if (auto* row = rowOf(current))
        {
            const auto keys = getAllComponents(row);
            const auto at = std::find(keys.begin(), keys.end(), current);
            if (at != keys.end() && std::next(at) != keys.end())
                return *std::next(at);
            if (row->index + 1 < tab.sectionCount())
                return firstOf(tab.showRow(row->index + 1));
            return besideTable(current, true);
        }
        auto* next = juce::KeyboardFocusTraverser::getNextComponent(current);
        if (rowOf(next) != nullptr && tab.sectionCount() > 0)
            return firstOf(tab.showRow(0));
        return next;
    }

    juce::Component* getPreviousComponent(juce::Component* current) override
    {
        if (auto* row = rowOf(current))
        {
            const auto keys = getAllComponents(row);
            const auto at = std::find(keys.begin(), keys.end(), current);
            if (at != keys.end() && at != keys.begin())
                return *std::prev(at);
            if (row->index > 0)
                return lastOf(tab.showRow(row->index - 1));
            return besideTable(current, false);
        }
        auto* previous = juce::KeyboardFocusTraverser::getPreviousComponent(current);
        if (rowOf(previous) != nullptr && tab.sectionCount() > 0)
            return lastOf(tab.showRow(tab.sectionCount() - 1));
        return previous;
    }

private:
    // The row of this tab holding a component, if it shows a section.
    StructureTab::Row* rowOf(juce::Component* component) const
    {
        for (auto* c = component; c != nullptr; c = c->getParentComponent())
            if (auto* row = dynamic_cast<StructureTab::Row*>(c))
                return &row->owner == &tab && row->index >= 0 ? row : nullptr;
        return nullptr;
    }

    juce::Component* firstOf(StructureTab::Row& row)
    {
        const auto keys = getAllComponents(&row);
        return keys.empty() ? nullptr : keys.front();
    }

    juce::Component* lastOf(StructureTab::Row& row)
    {
        const auto keys = getAllComponents(&row);
        return keys.empty() ? nullptr : keys.back();
    }

    // What comes after the table's last row (forwards) or before its first;
    // nothing at either end of the window, where the focus wraps around.
    juce::Component* besideTable(juce::Component* current, bool forwards)
    {
        const auto all = getAllComponents(current->findKeyboardFocusContainer());
        const auto inTable = [this](juce::Component* c) { return rowOf(c) != nullptr; };
        if (forwards)
        {
            const auto last = std::find_if(all.rbegin(), all.rend(), inTable);
            return last == all.rend() || last == all.rbegin() ? nullptr : *std::prev(last);
        }
        const auto first = std::find_if(all.begin(), all.end(), inTable);
        return first == all.end() || first == all.begin() ? nullptr : *std::prev(first);
    }

    StructureTab& tab;
};

} // namespace

void StructureTab::RowsViewport::visibleAreaChanged(const juce::Rectangle<int>&)
{
    if (onMove)
        onMove();
}

std::unique_ptr<juce::ComponentTraverser> StructureTab::createKeyboardFocusTraverser()
{
    return std::make_unique<TableKeys>(*this);
}

void StructureTab::rebuildRows()
{
    const auto& song = session.song;
    shownSections = static_cast<int>(song.sections.size());
    rowColours = sectionColours(song.sections);
    rowsContainer.setSize(rowWidth, rowHeight * shownSections);
    placeRows(false);
    for (auto& row : rows)
        if (row->index >= 0)
            refreshRow(*row, false);
}

std::pair<int, int> StructureTab::sectionsInReach() const
{
    const auto area = viewport.getViewArea();
    const int top = std::max(0, area.getY()) / rowHeight;
    const int bottom = std::max(top, (area.getBottom() - 1) / rowHeight);
    return {std::max(0, top - rowsBeyondSight), std::min(shownSections - 1, bottom + rowsBeyondSight)};
}

void StructureTab::placeRows(bool refreshMoved)
{
    if (placing)
        return;
    const juce::ScopedValueSetter<bool> busy(placing, true);

    // The rows of sections that are gone go, as the sections did.
    rows.erase(std::remove_if(rows.begin(), rows.end(), [this](const auto& row) { return row->index >= shownSections; }),
               rows.end());

    const auto [first, last] = sectionsInReach();
    std::vector<bool> placed(static_cast<std::size_t>(std::max(0, last - first + 1)), false);
    std::vector<Row*> free;
    for (auto& row : rows)
    {
        const bool inReach = row->index >= first && row->index <= last;
        if (inReach)
            placed[static_cast<std::size_t>(row->index - first)] = true;
        else if (row->index < 0 || !row->hasKeyboardFocus(true))
            free.push_back(row.get());
    }
    for (int i = first; i <= last; ++i)
    {
        if (placed[static_cast<std::size_t>(i - first)])
            continue;
        Row* row = nullptr;
        if (free.empty())
        {
            rows.push_back(std::make_unique<Row>(*this, i));
            row = rows.back().get();
            rowsContainer.addAndMakeVisible(*row);
        }
        else
        {
            row = free.back();
            free.pop_back();
            row->setVisible(true);
        }
        row->moveTo(i);
        if (refreshMoved)
            refreshRow(*row, true);
    }
    // What is left waits hidden for the next scroll.
    for (auto* row : free)
    {
        row->setVisible(false);
        row->index = -1;
    }
}

void StructureTab::refreshRow(Row& row, bool force)
{
    const auto& song = session.song;
    if (row.index < 0 || row.index >= static_cast<int>(song.sections.size()))
        return;
    const auto at = static_cast<std::size_t>(row.index);
    row.refresh(song.sections[at], song, session.selectedSection == row.index,
                at < rowColours.size() ? rowColours[at] : juce::Colour(), force);
}

StructureTab::Row* StructureTab::rowFor(int index) const
{
    if (index < 0)
        return nullptr;
    for (const auto& row : rows)
        if (row->index == index)
            return row.get();
    return nullptr;
}

StructureTab::Row& StructureTab::showRow(int index)
{
    if (index < 0 || index >= shownSections)
        throw std::out_of_range("no section " + std::to_string(index + 1) + " in the table");
    const auto area = viewport.getViewArea();
    const int top = index * rowHeight;
    int y = area.getY();
    if (top < area.getY() || area.getHeight() < rowHeight)
        y = top;
    else if (top + rowHeight > area.getBottom())
        y = top + rowHeight - area.getHeight();
    viewport.setViewPosition(area.getX(), y);
    placeRows(true);
    return *rowFor(index);
}

void StructureTab::Row::moveTo(int sectionIndex)
{
    if (sectionIndex != index)
    {
        index = sectionIndex;
        // The every-so-many-bars boxes are made anew for the section, so
        // that a value another section brought is not offered here.
        fillEvery.clear(juce::dontSendNotification);
        crashEvery.clear(juce::dontSendNotification);
    }
    setBounds(0, rowHeight * sectionIndex, rowWidth, rowHeight);
}

void StructureTab::Row::focusOfChildComponentChanged(juce::Component::FocusChangeType cause)
{
    // A row reached by the keys comes into sight (also where the focus wraps
    // around the window); one clicked is in sight already and does not move
    // under the pointer, nor does the table jump where the program moves the
    // focus.
    if (index >= 0 && cause == focusChangedByTabKey && hasKeyboardFocus(true))
        owner.guarded([this] { owner.showRow(index); });
}

} // namespace rv::ui
