-- Plays the fresh session, whose tempo map is 120 bpm throughout, through
-- the DAW's own time: a tempo ramp from 120 to 80 bpm over beats 4 to 20
-- (log tag 7), then a 4-bar loop (the Default pattern is three bars long),
-- its first pass and three repeats (log tag 8).

dofile (os.getenv ("PWK_DAW_SCRIPTS") .. "/common.lua")

LOOP_BEATS = 16

-- Lua cannot make a loop range; the fresh snapshot is copied with one.
local source = io.open (SESSION_DIR .. "/fresh.ardour")
local xml = source:read ("a")
source:close ()
local range = string.format ('<Location id="4242424242" name="Loop" start="b0" end="b%d" flags="IsAutoLoop,IsHidden"'
                             .. ' locked="0" timestamp="0" cue="0"/>', Temporal.ticks_per_beat * LOOP_BEATS)
local looped, count = xml:gsub ("<Locations/>", "<Locations>" .. range .. "</Locations>", 1)
if count ~= 1 then
    fail ("the fresh snapshot has no empty location list")
end
local target = io.open (SESSION_DIR .. "/loop.ardour", "w")
target:write (looped)
target:close ()

start_dummy_engine ()
if not load_session (SESSION_DIR, "loop") then
    fail ("cannot open the looped snapshot")
end
local loop = Session:locations ():auto_loop_location ()
if loop == nil then
    fail ("the looped snapshot has no loop range")
end
local loop_end = loop:_end ():samples ()

local logger = find_plugin (arp_track (), "Pondwalker Test MIDI Log")
ARDOUR.LuaAPI.usleep (500000)

set_log_tag (logger, 7)
set_tempo_ramp (4, 120, 20, 80)
write_grid ("ramp-grid.txt", 80)
play_from_start (11)
set_tempo_ramp (4, 120, 20, 120)

set_log_tag (logger, 8)

Session:request_locate (0, false, ARDOUR.LocateTransportDisposition.MustStop, ARDOUR.TransportRequestSource.TRS_UI)
wait_until (function () return Session:transport_sample () == 0 and Session:transport_stopped () end, 10)
ARDOUR.LuaAPI.usleep (200000)
Session:request_play_loop (true, true)

-- Three wraps, then the third repeat up to a bar before its end.
local wraps, last = 0, 0
wait_until (function ()
    local now = Session:transport_sample ()
    if now < last then
        wraps = wraps + 1
    end
    last = now
    return wraps == 3 and now >= loop_end * 3 / 4
end, 4 * LOOP_BEATS)
Session:request_stop (false, false, ARDOUR.TransportRequestSource.TRS_UI)
wait_until (function () return Session:transport_stopped () end, 10)
Session:request_play_loop (false, false)
ARDOUR.LuaAPI.usleep (300000)
print ("daw: session played the ramp and the loop")
