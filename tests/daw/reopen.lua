-- Reopens the saved session, records the parameter values the host reads
-- and plays it again under log tag 6.

dofile (os.getenv ("PWK_DAW_SCRIPTS") .. "/common.lua")

start_dummy_engine ()
if not load_session (SESSION_DIR, SESSION_NAME) then
    fail ("cannot reopen the session")
end

local track = arp_track ()
local arp = find_plugin (track, "Pondwalker")
local logger = find_plugin (track, "Pondwalker Test MIDI Log")

ARDOUR.LuaAPI.usleep (500000)
write_parameters (arp, "reopened.txt")
set_log_tag (logger, 6)
play_from_start (4)
print ("daw: session reopened")
