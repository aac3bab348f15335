-- Shared by the session scripts: the Dummy backend, transport control and
-- the files the checker reads. Paths come from the environment so the
-- scripts run from any folder.

io.stdout:setvbuf ("no")

SAMPLE_RATE = 48000
OUT_DIR = os.getenv ("PWK_DAW_OUT")
SESSION_DIR = os.getenv ("PWK_DAW_SESSION")
SESSION_NAME = "arp"
-- The build under test: VST3 or LV2.
PLUGIN_FORMAT = os.getenv ("PWK_DAW_FORMAT") or "VST3"

function fail (message)
    print ("daw: " .. message)
    os.exit (1)
end

function start_dummy_engine ()
    if not AudioEngine:set_backend ("None (Dummy)", "", "") then
        fail ("the Dummy backend is not available (is hide-dummy-backend 0?)")
    end
end

function wait_until (condition, seconds)
    local waited = 0
    while not condition () do
        if waited > seconds * 1000000 then
            fail ("timed out waiting for the transport")
        end
        ARDOUR.LuaAPI.usleep (10000)
        waited = waited + 10000
    end
end

function find_plugin (track, name)
    for i = 0, 16 do
        local proc = track:nth_plugin (i)
        if proc:isnil () then
            break
        end
        if proc:name () == name then
            return proc
        end
    end
    fail ("no plug-in named " .. name .. " on " .. track:name ())
end

function arp_track ()
    local route = Session:route_by_name ("Arp")
    if route:isnil () then
        fail ("the session has no Arp track")
    end
    return route:to_track ()
end

-- Marks what follows in the MIDI log with a tag the checker splits on.
function set_log_tag (logger, tag)
    ARDOUR.LuaAPI.set_processor_param (logger, 0, tag)
    ARDOUR.LuaAPI.usleep (100000)
end

-- Plays [0, seconds) in real time, then stops and lets the stop settle.
function play_from_start (seconds)
    Session:request_locate (0, false, ARDOUR.LocateTransportDisposition.MustStop, ARDOUR.TransportRequestSource.TRS_UI)
    wait_until (function () return Session:transport_sample () == 0 and Session:transport_stopped () end, 10)
    ARDOUR.LuaAPI.usleep (200000)
    Session:request_roll (ARDOUR.TransportRequestSource.TRS_UI)
    local stop_at = math.floor (seconds * SAMPLE_RATE)
    wait_until (function () return Session:transport_sample () >= stop_at end, seconds + 10)
    Session:request_stop (false, false, ARDOUR.TransportRequestSource.TRS_UI)
    wait_until (function () return Session:transport_stopped () end, 10)
    ARDOUR.LuaAPI.usleep (300000)
end

-- Writes, for every input parameter, its index among the inputs, its port
-- index (what the session file names it by), its label and the value the
-- host reads from the plug-in.
function write_parameters (proc, file_name)
    local plugin = proc:to_insert ():plugin (0)
    local file = io.open (OUT_DIR .. "/" .. file_name, "w")
    local n = 0
    for j = 0, plugin:parameter_count () - 1 do
        if plugin:parameter_is_input (j) and plugin:parameter_is_control (j) then
            local value = ARDOUR.LuaAPI.get_processor_param (proc, n, true)
            file:write (string.format ("%d\t%d\t%s\t%.9g\n", n, j, plugin:parameter_label (j), value))
            n = n + 1
        end
    end
    file:close ()
end

function parameter_index (proc, label)
    local plugin = proc:to_insert ():plugin (0)
    local n = 0
    for j = 0, plugin:parameter_count () - 1 do
        if plugin:parameter_is_input (j) and plugin:parameter_is_control (j) then
            if plugin:parameter_label (j) == label then
                return n
            end
            n = n + 1
        end
    end
    fail ("no parameter " .. label)
end

function beat_position (beat)
    return Temporal.timepos_t.from_ticks (math.floor (Temporal.ticks_per_beat * beat + 0.5))
end

function set_tempo_from_beat (beat, bpm)
    local map = Temporal.TempoMap.fetch_writable ()
    map:set_tempo (Temporal.Tempo (bpm, bpm, 4), beat_position (beat))
    Temporal.TempoMap.update (map)
end

-- A ramp from `from` bpm at beat `first` to `to` bpm at beat `last`. The
-- map ramps a tempo towards the point after it, so that one goes in first.
function set_tempo_ramp (first, from, last, to)
    local map = Temporal.TempoMap.fetch_writable ()
    map:set_tempo (Temporal.Tempo (to, to, 4), beat_position (last))
    map:set_tempo (Temporal.Tempo (from, to, 4), beat_position (first))
    Temporal.TempoMap.update (map)
end

-- Writes the sample of every 16th of a 16th in [0, steps) as the host's
-- tempo map places it: the grid a case is checked against. Through a ramp
-- the samples of a 16th are not evenly spread, so a note's end (its gate)
-- is found between points this close, not between the 16ths.
function write_grid (file_name, steps)
    local file = io.open (OUT_DIR .. "/" .. file_name, "w")
    for point = 0, 16 * (steps - 1) do
        file:write (string.format ("%.4f %d\n", point / 16, beat_position (point / 64):samples ()))
    end
    file:close ()
end
