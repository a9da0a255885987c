// The translated editor at its default and at its smallest size, in every
// built-in theme: a German, French or Spanish label that does not fit is
// squeezed, cut or ellipsed, and the layout leaves no room for a longer
// wording. Each theme has its own font family and one draws button and tab
// captions in capitals, so each text is measured with the font the look draws
// it with in that theme, upper-cased where it is drawn so, against the area
// the look draws it into.
#include "support/EditorFixture.h"

#include "model/BuiltinDocuments.h"
#include "model/Json.h"
#include "model/Library.h"
#include "text/Translation.h"
#include "ui/main/MainView.h"
#include "ui/shell/AboutPanel.h"
#include "ui/shell/Fonts.h"
#include "ui/shell/Style.h"
#include "ui/shell/Theme.h"
#include "ui/views/NoteMapPanel.h"
#include "ui/views/StructureTab.h"

#include <map>
#include <string>
#include <vector>

namespace rv::test {
namespace {

// The English key of every translated text of a language, also by its
// upper-cased form: what a failure names. A text made from a template with
// "{name}" places is found by the template's words around them.
class Keys
{
public:
    explicit Keys(const std::string& code)
    {
        const auto document = parseJson(builtinLibrary().find("i18n", code).value_or("{}"));
        for (const auto& [key, value] : document.at("strings").asObject())
        {
            const auto text = juce::String::fromUTF8(value.asString().c_str());
            for (const auto& form : {text, ui::upperCase(text)})
            {
                if (form.containsChar('{'))
                    templates.push_back({form.upToFirstOccurrenceOf("{", false, false),
                                         form.fromLastOccurrenceOf("}", false, false), key});
                else
                    exact.emplace(form, key);
            }
        }
    }

    std::string of(const juce::String& shown) const
    {
        if (const auto found = exact.find(shown); found != exact.end())
            return found->second;
        for (const auto& t : templates)
            if (shown.startsWith(t.before) && shown.endsWith(t.after)
                && shown.length() >= t.before.length() + t.after.length())
                return t.key;
        return shown.toStdString();
    }

private:
    struct Template
    {
        juce::String before, after;
        std::string key;
    };
    std::map<juce::String, std::string> exact;
    std::vector<Template> templates;
};

struct Measured
{
    juce::String text;
    float textWidth;
    int areaWidth;
};

// Text buttons and tabs anywhere below the component, as the look draws them.
void measureButtons(juce::Component& component, std::vector<Measured>& out)
{
    for (auto* child : component.getChildren())
    {
        if (!child->isVisible())
            continue;
        if (auto* tab = dynamic_cast<juce::TabBarButton*>(child))
        {
            const auto text = ui::upperIfTheme(tab->getButtonText());
            out.push_back({text, ui::currentTheme().uiFont(15.0f, juce::Font::bold).getStringWidthFloat(text),
                           tab->getWidth() - 4});
        }
        else if (auto* button = dynamic_cast<juce::TextButton*>(child);
                 button != nullptr && button->getButtonText().isNotEmpty())
        {
            const auto text = ui::upperIfTheme(button->getButtonText());
            const auto font = button->getLookAndFeel().getTextButtonFont(*button, button->getHeight());
            out.push_back({text, font.getStringWidthFloat(text), button->getWidth() - 8});
        }
        measureButtons(*child, out);
    }
}

// The menu bar's titles: each within its item, every item within the bar.
// The bar keeps one child per title, in the model's order.
void measureMenuBar(juce::MenuBarComponent& bar, juce::MenuBarModel& model, std::vector<Measured>& out)
{
    const auto titles = model.getMenuBarNames();
    ASSERT_EQ(bar.getNumChildComponents(), titles.size());
    const auto font = ui::currentTheme().uiFont(13.0f);
    for (int i = 0; i < titles.size(); ++i)
    {
        const auto* item = bar.getChildComponent(i);
        out.push_back({titles[i], font.getStringWidthFloat(titles[i]), item->getWidth()});
        out.push_back({titles[i] + " (in the menu bar)", static_cast<float>(item->getRight()), bar.getWidth()});
    }
}

void measureColumnHeads(const ui::StructureTab& structure, std::vector<Measured>& out)
{
    const auto font = ui::makeFont(ui::currentTheme().uiFamily, "Segoe UI", 11.0f, juce::Font::bold);
    for (const auto& [text, cell] : structure.headerCells())
        out.push_back({text, font.getStringWidthFloat(text), cell.getWidth()});
}

class TranslationFit : public EditorTest
{
protected:
    void TearDown() override
    {
        EditorTest::TearDown();
        setLanguage(builtinLibrary(), "en");
        ui::setCurrentTheme(ui::loadTheme(builtinLibrary(), "console"));
    }

    // Chosen as the user chooses it from the View menu: the view applies and
    // stores it, and every editor opened afterwards starts in it.
    void chooseTheme(const std::string& id)
    {
        open();
        view().applyTheme(id);
        pumpMessages();
        ASSERT_EQ(ui::currentTheme().name, id);
    }

    // What the editor shows with the example song: the menu bar, both tabs
    // with their column heads, the Song tab on each section's groove, fill
    // and frozen notes, the note-map window and the About panel.
    std::vector<Measured> measureEditor()
    {
        std::vector<Measured> measured;
        measureMenuBar(view().menuBar, view(), measured);
        for (int tab = 0; tab < view().tabs.getNumTabs(); ++tab)
        {
            view().tabs.setCurrentTabIndex(tab);
            measureButtons(view(), measured);
        }
        if (view().structureTab != nullptr)
            measureColumnHeads(*view().structureTab, measured);

        view().tabs.setCurrentTabIndex(0);
        auto& session = *processor.session;
        for (int index = 0; index < static_cast<int>(session.song.sections.size()); ++index)
        {
            session.selectSection(index);
            session.showGroove();
            measureButtons(view(), measured);
            const auto* live = session.selectedLiveSection();
            for (int bar = 0; live != nullptr && bar < static_cast<int>(live->fillPatterns.size()); ++bar)
            {
                session.showFillBar(bar);
                measureButtons(view(), measured);
            }
        }
        session.selectSection(0);
        session.freezeSection();
        measureButtons(view(), measured);
        session.unfreezeSection();
        session.selectSection(-1);

        view().openNoteMap();
        measureButtons(view(), measured);
        view().noteMapPanel.reset();

        editor->showAbout();
        measureButtons(*editor, measured);
        editor->about.reset();
        return measured;
    }
};

TEST_F(TranslationFit, EveryButtonTabColumnHeadAndMenuTitleFitsInEachLanguageAndTheme)
{
    for (const auto& theme : ui::listThemes(builtinLibrary()))
    {
        chooseTheme(theme);
        for (const std::string code : {"de", "fr", "es"})
        {
            setLanguage(builtinLibrary(), code);
            ASSERT_EQ(currentLanguage(), code);
            const Keys keys(code);
            for (const auto& [width, height] : {std::pair{1500, 900}, std::pair{1400, 820}})
            {
                auto& window = open();
                ASSERT_EQ(ui::currentTheme().name, theme);
                window.setSize(width, height);
                ASSERT_EQ(view().getBounds(), juce::Rectangle<int>(0, 0, width, height));
                ASSERT_NE(view().structureTab, nullptr);
                const auto measured = measureEditor();
                EXPECT_GT(measured.size(), 30u);
                for (const auto& m : measured)
                {
                    EXPECT_LE(m.textWidth, static_cast<float>(m.areaWidth))
                        << code << " in the " << theme << " theme at " << width << " x " << height << ": \""
                        << keys.of(m.text) << "\" shown as \"" << m.text.toStdString() << "\" is " << m.textWidth
                        << " wide in " << m.areaWidth;
                }
            }
        }
    }
}

} // namespace
} // namespace rv::test
