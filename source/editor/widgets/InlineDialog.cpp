#include "editor/widgets/InlineDialog.h"

#include "editor/theme/Metrics.h"
#include "editor/theme/PwkLookAndFeel.h"

#include <utility>

namespace
{
constexpr int maxCardWidth = 390;
constexpr int buttonWidth = 80;
constexpr int buttonHeight = 28;
constexpr int buttonPitch = 90;
constexpr int fieldPitch = 52;
} // namespace

InlineDialog::InlineDialog (const juce::String& titleText, const juce::String& messageText)
    : title (titleText), message (messageText)
{
    setWantsKeyboardFocus (true);
    setAlwaysOnTop (true);
    setInterceptsMouseClicks (true, true);
    setTitle (titleText);
    setDescription (messageText);
}

InlineDialog::~InlineDialog() = default;

void InlineDialog::addTextEditor (const juce::String& name, const juce::String& initialText,
                                  const juce::String& labelText)
{
    Field field { name, std::make_unique<juce::Label> (name + "Label", labelText),
                  std::make_unique<juce::TextEditor> (name) };

    field.label->setBorderSize ({ 1, 0, 1, 0 });
    field.editor->setText (initialText, false);
    field.editor->setTitle (labelText);
    colourField (field);
    field.editor->onReturnKey = [this] {
        if (! buttons.empty())
            finish (buttons.front().result);
    };
    // The field has the keyboard focus and consumes Escape itself.
    field.editor->onEscapeKey = [this] { finish (0); };

    addAndMakeVisible (*field.label);
    addAndMakeVisible (*field.editor);
    fields.push_back (std::move (field));
    resized();
}

void InlineDialog::addButton (const juce::String& text, int result)
{
    DialogButton entry { result, std::make_unique<juce::TextButton> (text) };
    entry.button->setTitle (text);
    entry.button->onClick = [this, result] { finish (result); };
    addAndMakeVisible (*entry.button);
    buttons.push_back (std::move (entry));
    resized();
}

void InlineDialog::colourField (Field& field) const
{
    const auto& p = ThemePalette::of (*this);
    field.label->setColour (juce::Label::textColourId, p.secondaryText());

    auto& editor = *field.editor;
    editor.setColour (juce::TextEditor::backgroundColourId, p.inset);
    editor.setColour (juce::TextEditor::textColourId, p.text);
    editor.setColour (juce::TextEditor::highlightColourId, p.highlight());
    editor.setColour (juce::TextEditor::highlightedTextColourId, p.text);
    editor.setColour (juce::TextEditor::outlineColourId, p.outline);
    editor.setColour (juce::TextEditor::focusedOutlineColourId, p.outline);
    editor.setColour (juce::CaretComponent::caretColourId, p.text);
    // Colours given to a text editor apply to text typed from now on; the
    // text already there is recoloured by setting it again.
    editor.applyColourToAllText (p.text);
}

void InlineDialog::lookAndFeelChanged()
{
    // The theme changed while the dialog is open.
    for (auto& field : fields)
        colourField (field);

    repaint();
}

juce::Slider& InlineDialog::getKnob()
{
    if (knob == nullptr)
    {
        knob = std::make_unique<juce::Slider> (juce::Slider::RotaryHorizontalVerticalDrag, juce::Slider::NoTextBox);
        knob->setRotaryParameters (1.2f * juce::MathConstants<float>::pi, 2.8f * juce::MathConstants<float>::pi, true);
        addAndMakeVisible (*knob);
        resized();
    }

    return *knob;
}

juce::TextEditor* InlineDialog::getTextEditor (const juce::String& name) const
{
    for (auto& field : fields)
        if (field.name == name)
            return field.editor.get();

    return nullptr;
}

juce::String InlineDialog::getText (const juce::String& name) const
{
    if (auto* editor = getTextEditor (name))
        return editor->getText();

    return {};
}

juce::TextButton* InlineDialog::getButton (int result) const
{
    for (auto& entry : buttons)
        if (entry.result == result)
            return entry.button.get();

    return nullptr;
}

void InlineDialog::setButtonTextColour (int result, juce::Colour colour)
{
    if (auto* button = getButton (result))
    {
        button->setColour (juce::TextButton::textColourOffId, colour);
        button->setColour (juce::TextButton::textColourOnId, colour);
    }
}

void InlineDialog::setMaxCardWidth (int width)
{
    const auto wanted = juce::jmin (width, maxCardWidth);

    if (wanted != preferredCardWidth && wanted > 64)
    {
        preferredCardWidth = wanted;
        resized();
    }
}

juce::TextLayout InlineDialog::layoutMessage (float width) const
{
    juce::AttributedString text;
    text.append (message, PwkLookAndFeel::uiFont (Metrics::textHeight),
                 ThemePalette::of (*this).secondaryText());
    text.setJustification (juce::Justification::topLeft);
    text.setLineSpacing (4.0f);

    juce::TextLayout layout;
    layout.createLayout (text, width);
    return layout;
}

void InlineDialog::resized()
{
    const auto w = preferredCardWidth;
    const auto hasMessage = message.isNotEmpty();
    const auto mh = hasMessage ? juce::jmax (18, (int) layoutMessage ((float) (w - 32)).getHeight() + 1) : 0;
    const auto fieldCount = (int) fields.size();
    const auto fieldBlock = fieldPitch * fieldCount;
    const auto h0 = ! hasMessage ? 46 : (fieldCount > 0 ? 52 + mh : 66 + mh);
    const auto cardHeight = (knob != nullptr && fieldBlock < 61) ? h0 + 106 : h0 + fieldBlock + 44;

    card = { (getWidth() - w) / 2, (getHeight() - cardHeight) / 2, w, cardHeight };

    const auto fieldsTop = card.getY() + (hasMessage ? 52 + mh : 46);
    auto fieldX = card.getX() + 16;
    auto fieldWidth = w - 32;
    auto fieldY = fieldsTop;

    if (knob != nullptr)
    {
        knob->setBounds (card.getX() + 16, fieldsTop + (fieldBlock < 61 ? 0 : (fieldBlock - 62) / 2), 56, 56);
        fieldX = card.getX() + 86;
        fieldWidth = w - 102;
        fieldY = fieldsTop + (juce::jmax (62, fieldBlock) - fieldBlock) / 2;
    }

    for (auto& field : fields)
    {
        field.label->setBounds (fieldX, fieldY, fieldWidth, 18);
        field.editor->setBounds (fieldX, fieldY + 18, fieldWidth, 28);
        fieldY += fieldPitch;
    }

    const auto n = (int) buttons.size();
    auto x = n == 1 ? card.getCentreX() - buttonWidth / 2 : card.getRight() - 16 - (buttonPitch * n - 10);

    for (auto& entry : buttons)
    {
        entry.button->setBounds (x, card.getBottom() - 44, buttonWidth, buttonHeight);
        x += buttonPitch;
    }

    if (! fields.empty() && isShowing())
        fields.front().editor->grabKeyboardFocus();
}

void InlineDialog::paint (juce::Graphics& g)
{
    const auto& p = ThemePalette::of (*this);
    const auto cardArea = card.toFloat();

    g.setColour (p.panel);
    g.fillRoundedRectangle (cardArea, Metrics::panelCorner);
    g.setColour (p.border);
    g.drawRoundedRectangle (cardArea, Metrics::panelCorner, 1.5f);

    const auto w = preferredCardWidth;
    g.setColour (p.text);
    g.setFont (PwkLookAndFeel::uiFont (Metrics::titleTextHeight, juce::Font::bold));
    g.drawText (title, card.getX() + 16, card.getY() + 16, w - 32, 30, juce::Justification::centredLeft, true);

    if (message.isNotEmpty())
    {
        const auto layout = layoutMessage ((float) (w - 32));
        const auto mh = juce::jmax (18, (int) layout.getHeight() + 1);
        layout.draw (g, juce::Rectangle<int> (card.getX() + 16, card.getY() + 46, w - 32, mh).toFloat());
    }
}

bool InlineDialog::keyPressed (const juce::KeyPress& key)
{
    if (key == juce::KeyPress::escapeKey)
    {
        finish (0);
        return true;
    }

    if (key == juce::KeyPress::returnKey && ! buttons.empty() && onResult != nullptr)
    {
        finish (buttons.front().result);
        return true;
    }

    return false;
}

void InlineDialog::mouseDown (const juce::MouseEvent& event)
{
    if (! card.contains (event.getPosition()))
        finish (0);
}

void InlineDialog::parentHierarchyChanged()
{
    auto* parent = getParentComponent();

    if (parent != nullptr && parent != lastParent)
        setBounds (parent->getLocalBounds());

    lastParent = parent;
}

void InlineDialog::close()
{
    if (std::exchange (closing, true))
        return;

    setVisible (false);

    if (auto* parent = getParentComponent())
        parent->removeChildComponent (this);

    // Held by the posted call, so a message loop that ends first still frees it.
    std::shared_ptr<InlineDialog> owned (this);
    juce::MessageManager::callAsync ([owned] {});
}

void InlineDialog::finish (int result)
{
    if (onResult != nullptr)
        onResult (result, this);
}
