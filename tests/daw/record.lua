-- Builds the session: a MIDI track holding C4 E4 G4 into Pondwalker, then
-- the MIDI logger. Plays, exports and changes tempo, each part under its
-- own log tag, then sets parameters through the host and saves.
--
-- Tags: 1 played at 120 bpm, 2 exported offline, 3 tempo 120 -> 100 at
-- beat 7, 4 tempo 120 -> 60 at beat 7, 5 played with host-set parameters.

dofile (os.getenv ("PWK_DAW_SCRIPTS") .. "/common.lua")

start_dummy_engine ()
if not create_session (SESSION_DIR, SESSION_NAME, SAMPLE_RATE) then
    fail ("cannot create the session")
end

local midi_in = ARDOUR.ChanCount (ARDOUR.DataType ("midi"), 1)
local stereo = ARDOUR.ChanCount (ARDOUR.DataType ("audio"), 2)
local track = Session:new_midi_track (midi_in, stereo, true, ARDOUR.PluginInfo (), nil, nil, 1, "Arp",
                                      ARDOUR.PresentationInfo.max_order, ARDOUR.TrackMode.Normal, true, false):front ()

local arp = ARDOUR.LuaAPI.new_plugin (Session, "Pondwalker", ARDOUR.PluginType[PLUGIN_FORMAT], "")
if arp:isnil () then
    fail ("Pondwalker " .. PLUGIN_FORMAT .. " not found: was the bundle scanned?")
end
track:add_processor_by_index (arp, 0, nil, true)
local logger = ARDOUR.LuaAPI.new_plugin (Session, "urn:pondwalker:test:midilog", ARDOUR.PluginType.LV2, "")
if logger:isnil () then
    fail ("the MIDI logger LV2 plug-in was not found")
end
track:add_processor_by_index (logger, 1, nil, true)

-- Lua cannot create an empty MIDI region; bouncing an empty MIDI track
-- gives one, and a note diff writes the held chord into it.
local source_track = Session:new_midi_track (midi_in, ARDOUR.ChanCount (ARDOUR.DataType ("midi"), 1), true,
                                             ARDOUR.PluginInfo (), nil, nil, 1, "Source",
                                             ARDOUR.PresentationInfo.max_order, ARDOUR.TrackMode.Normal, true,
                                             false):front ()
local region = source_track:bounce_range (0, 12 * SAMPLE_RATE, ARDOUR.InterThreadInfo (), source_track:main_outs (),
                                          false, "held", false)
if region:isnil () then
    fail ("bouncing the empty MIDI track gave no region")
end
track:playlist ():add_region (region, Temporal.timepos_t (0), 1, false)
local model = region:to_midiregion ():midi_source (0):model ()
local diff = model:new_note_diff_command ("held chord")
for _, pitch in ipairs ({ 60, 64, 67 }) do
    diff:add (ARDOUR.LuaAPI.new_noteptr (1, Temporal.Beats (0, 0), Temporal.Beats (20, 0), pitch, 100))
end
model:apply_command (Session, diff)

ARDOUR.LuaAPI.usleep (500000)
write_parameters (arp, "fresh.txt")
Session:save_state ("fresh", false, false, false, false, false)

set_log_tag (logger, 1)
play_from_start (4)

set_log_tag (logger, 2)
local export = Session:simple_export ()
export:set_range (0, 4 * SAMPLE_RATE)
export:set_folder (OUT_DIR)
export:set_name ("export")
if not export:check_outputs () or not export:run_export () then
    fail ("the offline export failed")
end
ARDOUR.LuaAPI.usleep (300000)

set_log_tag (logger, 3)
set_tempo_from_beat (7, 100)
play_from_start (6.5)

set_log_tag (logger, 4)
set_tempo_from_beat (7, 60)
play_from_start (8)

set_tempo_from_beat (7, 120)
-- Values on the parameters' steps (Mode has 16 choices, Octaves 6): between
-- steps the host reads back the value it sent, not the step the plug-in
-- uses, until the session is reopened. The host shows the LV2 build's
-- parameters as patch properties, not as controls it can set.
if PLUGIN_FORMAT == "VST3" then
    ARDOUR.LuaAPI.set_processor_param (arp, parameter_index (arp, "Mode"), 8 / 15)
    ARDOUR.LuaAPI.set_processor_param (arp, parameter_index (arp, "Gate"), 0.8)
    ARDOUR.LuaAPI.set_processor_param (arp, parameter_index (arp, "Octaves"), 0.6)
    ARDOUR.LuaAPI.usleep (500000)
end
set_log_tag (logger, 5)
play_from_start (4)
write_parameters (arp, "saved.txt")
Session:save_state ("", false, false, false, false, false)
print ("daw: session recorded")
