#include "EditorFixture.h"

#include "editor/widgets/InlineDialog.h"

namespace
{
bool isInteractive (juce::Component& c)
{
    return dynamic_cast<juce::Button*> (&c) != nullptr || dynamic_cast<juce::ComboBox*> (&c) != nullptr
           || dynamic_cast<juce::Slider*> (&c) != nullptr || dynamic_cast<juce::TextEditor*> (&c) != nullptr;
}

// Tab buttons are named by their tab; every other control by its title.
juce::String nameOf (juce::Component& c)
{
    if (auto* tab = dynamic_cast<juce::TabBarButton*> (&c))
        return tab->getButtonText();

    return c.getTitle();
}

void collectUnnamed (juce::Component& parent, juce::StringArray& unnamed)
{
    for (auto* child : parent.getChildren())
    {
        if (isInteractive (*child) && child->isAccessible() && nameOf (*child).isEmpty())
            unnamed.add (juce::String (typeid (*child).name()) + " '" + child->getName() + "'");

        // A combo box's label and a text editor's parts are the control itself.
        if (dynamic_cast<juce::ComboBox*> (child) == nullptr && dynamic_cast<juce::TextEditor*> (child) == nullptr)
            collectUnnamed (*child, unnamed);
    }
}
} // namespace

class Accessibility : public EditorFixture
{
};

TEST_F (Accessibility, EveryControlAScreenReaderReachesHasAName)
{
    auto& dialog = editor->showInlineDialog ("Save Preset", "Name for the preset:");
    dialog.addTextEditor ("name", {}, "Preset name:");
    dialog.addButton ("Save As", 1);
    dialog.getKnob().setTitle ("Amount");

    juce::StringArray unnamed;
    collectUnnamed (*editor, unnamed);
    EXPECT_TRUE (unnamed.isEmpty()) << unnamed.joinIntoString (", ");
    dialog.close();
}

TEST_F (Accessibility, ControlsWithADescriptionCarryItAsHelp)
{
    EXPECT_TRUE (header().rootMenu.getHelpText().startsWith ("The key every chord"));
}
