#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>
#include <vector>

// A modal card inside the window: covers its parent, takes every click and
// the keyboard, and reports how it ended through onResult. The callback
// must remove the dialog from its parent and delete it (via the owner).
class InlineDialog final : public juce::Component
{
public:
    InlineDialog (const juce::String& title, const juce::String& message);
    ~InlineDialog() override;

    // Called for every way the dialog ends: a button's result, or 0 for
    // Escape and a click outside the card.
    std::function<void (int result, InlineDialog*)> onResult;

    void addTextEditor (const juce::String& name, const juce::String& initialText, const juce::String& labelText);
    void addButton (const juce::String& text, int result);

    // Created on first call: a rotary knob beside the fields.
    juce::Slider& getKnob();

    juce::TextEditor* getTextEditor (const juce::String& name) const;
    juce::String getText (const juce::String& name) const;
    juce::TextButton* getButton (int result) const;

    // Removes the dialog from its parent and deletes it on a later
    // message-loop turn: the usual last step of a result callback.
    void close();

    void setButtonTextColour (int result, juce::Colour colour);
    void setMaxCardWidth (int width);

    juce::Rectangle<int> getCardBounds() const noexcept { return card; }
    const juce::String& getTitle() const noexcept { return title; }
    const juce::String& getMessage() const noexcept { return message; }

    void paint (juce::Graphics&) override;
    void resized() override;
    bool keyPressed (const juce::KeyPress&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void parentHierarchyChanged() override;
    void lookAndFeelChanged() override;

private:
    struct Field
    {
        juce::String name;
        std::unique_ptr<juce::Label> label;
        std::unique_ptr<juce::TextEditor> editor;
    };

    struct DialogButton
    {
        int result = 0;
        std::unique_ptr<juce::TextButton> button;
    };

    void colourField (Field&) const;
    juce::TextLayout layoutMessage (float width) const;
    void finish (int result);

    const juce::String title, message;
    std::vector<Field> fields;
    std::vector<DialogButton> buttons;
    std::unique_ptr<juce::Slider> knob;
    juce::Rectangle<int> card;
    int preferredCardWidth = 390;
    bool closing = false;
    juce::Component* lastParent = nullptr;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (InlineDialog)
};
