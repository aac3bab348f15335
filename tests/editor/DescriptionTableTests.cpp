/*
 * Checks the table of info bar texts from three sides: its set of keys, the wording and form of
 * its texts, and its cover of the keys found in the editor's sources. The two lists below are the
 * reference, kept by hand, so a key added to or removed from the table has to be changed in
 * expectedKeys too, and a reworded rule in ruleTexts. The last test reads the source files as text
 * while it runs, so the source tree has to be present on the machine that runs it. The tests share
 * no changing state and can run in any order.
 */
#include "editor/InfoDescriptions.h"

#include <gtest/gtest.h>

#include <regex>
#include <set>
#include <string>

namespace
{
// Every key the info bar describes.
const char* const expectedKeys[] = {
    "root",
    "latch",
    "autoplay",
    "tempo",
    "arpties",
    "arpcomplex",
    "velocitymode",
    "theme",
    "globaltranspose",
    "midichannel",
    "synthenabled",
    "synthcutoff",
    "synthcharacter",
    "synthenvamt",
    "synthampdecay",
    "synthspace",
    "arpinputenabled",
    "arpoctave",
    "arpenabled",
    "arprate",
    "arpoctaves",
    "arpgate",
    "arplength",
    "arpgridlength",
    "arpswing",
    "arpspice",
    "tie",
    "root.off",
    "scale.major",
    "scale.minor",
    "scale.dorian",
    "scale.phrygian",
    "scale.lydian",
    "scale.mixolydian",
    "scale.locrian",
    "scale.harmonic-minor",
    "scale.melodic-minor",
    "scale.phrygian-dominant",
    "scale.whole-tone",
    "scale.pentatonic-major",
    "scale.pentatonic-minor",
    "scale.blues",
    "scale.chromatic",
    "scale.custom",
    "scale.custom-root",
    "arpchordtype.off",
    "arpchordtype.root",
    "arpchordtype.octave",
    "arpchordtype.power",
    "arpchordtype.triad",
    "arpchordtype.7th",
    "arpchordtype.sus4",
    "arpchordtype.sus2",
    "arpchordtype.9th",
    "arpchordtype.11th",
    "arpvoicing.close",
    "arpvoicing.open",
    "arpvoicing.drop-1",
    "arpvoicing.drop-2",
    "arpvoicing.drop-3",
    "arpvoicing.wide",
    "arpvoicing.auto",
    "arpaddbass.none",
    "arpaddbass.add-bass",
    "arpaddbass.two-bass",
    "arpaddbass.fifth-below",
    "arpaddbass.root+fifth",
    "arpaddbass.pedal",
    "arpmode.up",
    "arpmode.down",
    "arpmode.up-down",
    "arpmode.down-up",
    "arpmode.converge",
    "arpmode.diverge",
    "arpmode.thirds",
    "arpmode.skip",
    "arpmode.pedal",
    "arpmode.thumb",
    "arpmode.spiral",
    "arpmode.add-one",
    "arpmode.double",
    "arpmode.stutter",
    "arpmode.random",
    "arpmode.as-played",
    "arprate.fixed",
    "arprate.free",
    "arpchordrowtype.match-chord-type",
    "arpchordrowtype.octave",
    "arpchordrowtype.power",
    "arpchordrowtype.triad",
    "arpchordrowtype.triad-+-bass",
    "arpchordrowtype.open",
    "arpchordrowtype.open-+-bass",
    "arpchordrowtype.1st-inv",
    "arpchordrowtype.2nd-inv",
    "arpspice.danger",
    "arparrangerenabled.on",
    "arparrangerenabled.off",
    "arpcclanenumber.off",
    "arpcclanenumber.velocity",
    "arpcclanenumber.cc1",
    "arpcclanenumber.cc70",
    "arpcclanenumber.cc71",
    "arpcclanenumber.cc73",
    "arpcclanenumber.cc74",
    "arpcclanenumber.cc75",
    "arpcclanenumber.custom",
    "row.degree",
    "row.chord",
    "row.step",
    "row.root",
    "action.randomize",
    "action.mutate",
    "action.mutate_arrange",
    "action.shift_left",
    "action.shift_right",
    "action.reverse",
    "action.clear",
    "action.cc_cell",
    "action.cc_draw_view",
    "action.cc_lane_2",
    "action.cc_lane_taken",
    "action.copy",
    "action.paste",
    "action.paste_empty",
    "action.undo",
    "action.redo",
    "action.undo_empty",
    "action.redo_empty",
    "action.panic",
    "action.scene",
    "action.follow_pitch",
    "action.follow_scene",
    "action.drag_midi",
    "action.drag_midi_hint",
    "action.midi_export_ok",
    "action.midi_export_empty",
    "action.midi_export_failed",
    "action.play",
    "action.edit_scale",
    "action.edit_scale_blocked",
    "action.marker_add",
    "action.marker_locked",
    "action.marker_full",
    "action.marker_remove",
    "action.marker_move",
    "action.marker_position",
    "action.marker_action_kind",
    "action.marker_scene",
    "action.marker_scene_continue",
    "action.marker_param",
    "action.marker_param_value",
    "action.marker_transpose",
    "action.marker_unit",
    "action.marker_degree",
    "action.marker_amount",
    "action.marker_entry_add",
    "action.marker_entry_remove",
    "action.marker_entry_limit",
    "action.randomize_markers",
    "action.randomize_degrees",
    "action.randomize_mode",
    "action.randomize_mode_arp",
};

// The entries that state a rule or a limit, word for word.
const std::pair<const char*, const char*> ruleTexts[] = {
    { "root.off",
      "No key lock. Notes you play are not snapped to a scale. Uncheck Input and you get classic arp behavior." },
    { "scale.chromatic",
      "All 12 notes, so nothing you play is out of key. Chords are built from semitone steps, so a Triad plays a tight cluster." },
    { "scale.custom",
      "Your own scale of 1 to 12 notes, saved with the patch. Edit scale in this menu changes its notes." },
    { "scale.custom-root",
      "The root is always part of the scale. Change it with the Root menu." },
    { "latch",
      "Holds the last chord so the arp keeps running after you release the keys." },
    { "autoplay",
      "Runs the arp on the current Root with no keyboard needed - only sounds while the host transport is playing. Playing any key takes over until you let go." },
    { "arpties",
      "Lets a Step Grid note hold over the following steps: drag a lit cell to the right. Off ignores any holds the pattern has." },
    { "arpcomplex",
      "Reveals the Step Grid's extra rows so a column can stack multiple notes. Off keeps the grid compact." },
    { "velocitymode",
      "Input averages each note's velocity from what you played. Fixed sends a constant velocity." },
    { "midichannel",
      "MIDI channel every note and CC goes out on. Off mutes the MIDI output." },
    { "arpinputenabled",
      "When off, the notes you play reach the arp as-is. When on, each note is built into a chord first, then arpeggiated." },
    { "arpenabled",
      "Master arp switch. When off, held notes pass through as a sustained chord." },
    { "arpchordtype.off",
      "No chord at all. A Bass setting other than None still adds bass notes." },
    { "arpvoicing.auto",
      "Places each note in the octave nearest the previous chord, for smooth voice leading." },
    { "arpaddbass.pedal",
      "Holds the scale root as a fixed pedal beneath every chord." },
    { "arprate.fixed",
      "Back on the tempo. Every scene returns to its own rate." },
    { "arprate.free",
      "Arp speed in Hz, ignoring the tempo. Applies to every scene." },
    { "arpgridlength",
      "Number of Step Grid columns that play. Cells past this point dim out and never fire." },
    { "arpswing",
      "Delays every other 16th step for a shuffled feel. 0 percent is straight time." },
    { "arpspice.danger",
      "Danger Zone! Expect bolder, more experimental, less predictable results." },
    { "arparrangerenabled.off",
      "Playing current scene only. Switch scenes manually from the Arp tab." },
    { "arpcclanenumber.velocity",
      "Sets each note's loudness (1-127)." },
    { "action.cc_cell",
      "Drag up or down to set the value; the bottom edge clears the step." },
    { "action.cc_draw_view",
      "Spreads the lane over the whole grid; the note rows are hidden, not changed." },
    { "action.cc_lane_2",
      "Both lanes play, each to its own destination; the faint line is lane 1." },
    { "action.cc_lane_taken",
      "Two lanes can't share a destination." },
    { "row.degree",
      "Each cell plays a chosen scale degree on this step, cycling up to O, the root an octave above." },
    { "tie",
      "Holds the note over the next steps while other rows keep playing." },
    { "action.undo",
      "Takes back your last edit. Spice and Global settings are not tracked." },
    { "action.undo_empty",
      "Keeps your last 100 edits. Starts fresh when a project loads." },
    { "action.redo_empty",
      "Redo brings back edits you just undid. A new edit clears them." },
    { "action.panic",
      "Sends an all-notes-off to the host and connected synths. Use to recover from a stuck note." },
    { "action.scene",
      "Each of the 16 slots stores a full Arp tab state (params + Step Grid). Click to switch." },
    { "action.follow_pitch",
      "On follows your held notes in the Note Grid. Off shows a steady preview anchored to a fixed root." },
    { "action.midi_export_empty",
      "No notes to export yet - the file is a bar of silence." },
    { "action.edit_scale_blocked",
      "A marker is setting the scale right now. Stop playback to edit scales." },
    { "action.marker_locked",
      "Marker 1 is the always-on starting marker and stays anchored at bar 1.1." },
    { "action.marker_move",
      "Drag a marker's flag across the grid to move it, snapping to 16th steps. Hold the flag at the grid's edge to carry it into the neighboring bars." },
    { "action.marker_scene_continue",
      "On continues the scene's previous arp cursor position. Off restarts from cell 1." },
    { "action.marker_entry_limit",
      "Marker is at the per-marker action limit (6)." },
};

// Every key literal the editor's code hands to the info bar: the second
// argument of postMessage and showMessage, the argument of describe, and any
// literal shaped like a value or action key.
std::set<std::string> keysPostedByEditorCode()
{
    // Takes a quoted literal that stands as the last argument, right before the closing bracket:
    // postMessage (name + " moved", "action.marker_move") gives action.marker_move. The part
    // before it may span lines but not a semicolon, so a call without a literal key can't reach
    // into the next statement. The re delimiter is needed because the pattern itself contains a
    // bracket followed by a quote, which would end a plain raw string.
    static const std::regex callArgument (R"re((?:postMessage|showMessage)\s*\([^;]*?,\s*"([^"]+)"\s*\))re");
    // Matches when the literal is the whole argument; a key put together from pieces inside the
    // call is passed over.
    static const std::regex describeArgument (R"re(describe\s*\(\s*"([^"]+)"\s*\))re");
    // Finds keys that reach a call indirectly, such as through a variable or a conditional. The
    // whole literal has to fit: "row.chord" does by its prefix, "arprate.free" by its listed
    // ending and "arpvoicing.drop-2" by its hyphen, while "arpmode.up" fits neither form and is
    // left to the other two patterns. Another literal of this shape in the editor's code, whatever
    // its use, counts as a key and needs a description.
    static const std::regex keyShaped (R"re("((?:action|row)\.[a-z0-9_]+|[a-z0-9]+\.(?:off|on|free|fixed|danger|[a-z0-9]+-[a-z0-9+-]+))")re");

    // A set, because one key may be posted from several places and one literal may match more than
    // one pattern.
    std::set<std::string> keys;
    // Searches subfolders too. A wrong path gives no files and so an empty result, which the
    // calling test has to rule out. Code outside source/editor is not searched.
    const auto sources = juce::File (PONDWALKER_SOURCE_DIR).getChildFile ("source/editor").findChildFiles (juce::File::findFiles, true, "*.cpp;*.h");

    for (const auto& file : sources)
    {
        // Kept in a named string because the regex iterators point into it; a temporary would be
        // gone before the loop reads it. Comments are not stripped, so a key quoted in one is
        // collected as well.
        const auto text = file.loadFileAsString().toStdString();

        // Group 1 is the key without its quotes. The default-constructed iterator marks the end of
        // the matches.
        for (const auto* pattern : { &callArgument, &describeArgument, &keyShaped })
            for (std::sregex_iterator it (text.begin(), text.end(), *pattern), end; it != end; ++it)
                keys.insert ((*it)[1].str());
    }

    return keys;
}
} // namespace

// Compares both ways, since equal sizes alone prove little: a key renamed in the table leaves the
// counts the same, but the first loop then reports the new name and the second the old one.
TEST (DescriptionTable, HoldsExactlyTheDescribedKeys)
{
    std::set<juce::String> expected (std::begin (expectedKeys), std::end (expectedKeys));
    const auto actual = describedKeys();

    // The set swallows a key listed twice, so this fixed count exposes the repeat. It has to
    // change along with the list.
    EXPECT_EQ (expected.size(), 163u);
    EXPECT_EQ ((size_t) actual.size(), expected.size());

    for (const auto& key : actual)
        EXPECT_EQ (expected.count (key), 1u) << "unexpected key " << key;

    // describe() gives an empty string for an unknown key, so an entry whose text is empty counts
    // as missing too.
    for (const auto& key : expected)
        EXPECT_TRUE (describe (key).isNotEmpty()) << "missing key " << key;
}

// An exact comparison, down to spaces and punctuation. Texts outside the list can be reworded
// without a change here, as long as they keep the form tested below.
TEST (DescriptionTable, RuleTextsAreWordForWord)
{
    // The literals are decoded as UTF-8 because juce::String's plain char constructor expects
    // ASCII.
    for (const auto& [key, text] : ruleTexts)
        EXPECT_EQ (describe (key), juce::String::fromUTF8 (text)) << key;
}

// Judges a sentence by its last character alone. Keys come from the table itself, so new entries
// are covered without being listed here.
TEST (DescriptionTable, EveryEntryIsOneFinishedSentenceOrMore)
{
    for (const auto& key : describedKeys())
    {
        const auto text = describe (key);
        // A closing bracket is accepted for a text that ends in a parenthesis. An empty text
        // fails, and so does one with a space after its full stop.
        EXPECT_TRUE (text.endsWithChar ('.') || text.endsWithChar ('!') || text.endsWithChar (')')) << key;
        // The description follows the message after a dash on the same line, so it can't hold a
        // line break.
        EXPECT_FALSE (text.containsChar ('\n')) << key;
    }
}

// Callers depend on the empty result: a message whose key has no description is shown by itself,
// without the dash.
TEST (DescriptionTable, EmptyAndUnknownKeysHaveNoDescription)
{
    EXPECT_TRUE (describe ({}).isEmpty());
    EXPECT_TRUE (describe ("action.no_such_thing").isEmpty());
    // A name with a leading underscore has to read as unknown, like the made-up action above.
    EXPECT_TRUE (describe ("_comment").isEmpty());
}

// Checks one direction: a key found in the code needs a text, but a text whose key is found
// nowhere still passes. Keys joined at run time from a prefix and a value escape the search, so
// for those the list of expected keys is the guard.
TEST (DescriptionTable, EveryKeyTheEditorPostsIsDescribed)
{
    const auto posted = keysPostedByEditorCode();
    // Without this, a wrong source folder or a pattern that no longer matches would leave the loop
    // nothing to check and the test would pass.
    EXPECT_FALSE (posted.empty());

    for (const auto& key : posted)
        EXPECT_TRUE (describe (juce::String (key)).isNotEmpty()) << "posted key without a description: " << key;
}
