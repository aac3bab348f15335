#include "EditorFixture.h"

// On a desktop the window can be resized from its corner grip.
TEST_F (EditorFixture, TheWindowHasItsResizeGrip)
{
    auto* grip = findChild<juce::ResizableCornerComponent> (*editor);
    ASSERT_NE (grip, nullptr);
    EXPECT_TRUE (grip->isVisible());
    EXPECT_EQ (grip->getRight(), editor->getWidth());
    EXPECT_EQ (grip->getBottom(), editor->getHeight());
}
