-- Run by ardour7-lua (Ardour's headless Lua session, Dummy audio backend):
-- Tembrio on a MIDI track, its MIDI output recorded on a second MIDI track.
-- A look-ahead plug-in on the master bus makes Ardour pre-roll the tracks
-- before every start, as a real session with one does.
--
-- Usage: ardour7-lua record.lua create|open <session folder> <notes file> <bpm>:<start beat> ...
-- "create" makes the session, "open" opens the one in the folder as it was
-- saved. For each roll, from its start beat at its tempo for `rollSeconds`,
-- the notes file gets a line "roll <bpm> <start tick> <end tick>", a line
-- "take <position> <start> <length>" (the recorded region, in ticks) and then
-- one line "<tick> <channel> <note> <velocity>" per recorded note (ticks at
-- 1920 per beat, from the session's start). Then the session is saved and closed.
io.stdout:setvbuf("no")

local mode, folder, notesPath = arg[1], arg[2], arg[3]
local firstRoll = 4
local sessionName = "tembrio"
local rollSeconds = 1.6
local ticksPerBeat = 1920

local function fail(message)
	io.stderr:write("record.lua: " .. message .. "\n")
	os.exit(1)
end

-- Polls until the condition holds; the session's own threads do the work.
local function waitFor(what, condition, seconds)
	local deadline = os.time() + seconds
	while not condition() do
		if os.time() > deadline then fail("timed out waiting for " .. what) end
		sleep(0.05)
	end
end

local function ticksOf(beatsText)
	local beats, ticks = beatsText:match("^(-?%d+):(-?%d+)$")
	if not beats then fail("unexpected beat time " .. beatsText) end
	return tonumber(beats) * ticksPerBeat + tonumber(ticks)
end

local function createSession()
	if not create_session(folder, sessionName, 48000) then fail("cannot create the session") end
	local midi = ARDOUR.ChanCount(ARDOUR.DataType("midi"), 1)
	local created = Session:new_midi_track(midi, midi, false, ARDOUR.PluginInfo(), nil, nil, 2, "Track",
		ARDOUR.PresentationInfo.max_order, ARDOUR.TrackMode.Normal, true, false)
	if created:size() ~= 2 then fail("expected two MIDI tracks") end
	local player, recorder = Session:route_by_name("Track 1"), Session:route_by_name("Track 2")

	local tembrio = ARDOUR.LuaAPI.new_plugin(Session, "Tembrio", ARDOUR.PluginType.VST3, "")
	if tembrio:isnil() then fail("Tembrio was not found among the VST3 plug-ins") end
	if player:add_processor_by_index(tembrio, 0, nil, true) ~= 0 then fail("cannot add Tembrio") end

	local lookAhead = ARDOUR.LuaAPI.new_luaproc(Session, "Tembrio Test Look-Ahead")
	if lookAhead:isnil() then fail("the look-ahead stand-in was not found") end
	if Session:master_out():add_processor_by_index(lookAhead, 0, nil, true) ~= 0 then
		fail("cannot add the look-ahead")
	end

	local input = recorder:input()
	input:disconnect_all(nil)
	if input:connect(input:nth(0), player:output():midi(0):name(), nil) ~= 0 then fail("cannot connect the tracks") end
end

if not AudioEngine:set_backend("None (Dummy)", "", "") then fail("no Dummy backend") end
if mode == "create" then
	createSession()
elseif mode == "open" then
	if not load_session(folder, sessionName) then fail("cannot open the session") end
else
	fail("the mode is create or open, not " .. tostring(mode))
end
local player, recorder = Session:route_by_name("Track 1"), Session:route_by_name("Track 2")
if player:isnil() or recorder:isnil() then fail("the session lacks its two tracks") end
if player:nth_plugin(0):isnil() then fail("Tembrio is not on the first track") end
recorder = recorder:to_track()
recorder:rec_enable_control():set_value(1, PBD.GroupControlDisposition.NoGroup)

-- Ardour works out the latencies after the session is set up: a roll before
-- that records its take shifted by the look-ahead's latency.
waitFor("the latency compensation", function()
	local preroll = Session:worst_latency_preroll()
	return preroll > 0 and player:playback_latency(false) == preroll
end, 20)

-- The first roll after the session is set up may still record its take
-- shifted by the look-ahead's latency: one roll without recording first.
Session:request_roll(ARDOUR.TransportRequestSource.TRS_UI)
waitFor("the first roll", function() return Session:transport_rolling() end, 10)
sleep(0.3)
Session:request_stop(false, false, ARDOUR.TransportRequestSource.TRS_UI)
waitFor("the first stop", function() return not Session:transport_rolling() end, 10)

-- Takes of earlier runs are not this run's.
local seen = {}
for region in recorder:playlist():region_list():iter() do seen[region:to_stateful():id():to_s()] = true end

local notes = io.open(notesPath, "w")
for i = firstRoll, #arg do
	local bpm, startBeat = arg[i]:match("^(%d+%.?%d*):(%d+)$")
	if not bpm then fail("a roll is <bpm>:<start beat>, not " .. arg[i]) end
	bpm, startBeat = tonumber(bpm), tonumber(startBeat)

	local map = Temporal.TempoMap.fetch_writable()
	map:set_tempo(Temporal.Tempo(bpm, bpm, 4), Temporal.timepos_t(0))
	Temporal.TempoMap.update(map)
	map = nil

	-- The start beat as Ardour places it on its own timeline.
	local startSample = Temporal.timepos_t.from_ticks(startBeat * ticksPerBeat):samples()
	Session:request_locate(startSample, false, ARDOUR.LocateTransportDisposition.MustStop,
		ARDOUR.TransportRequestSource.TRS_UI)
	waitFor("the locate", function() return Session:transport_sample() == startSample end, 10)
	Session:maybe_enable_record(false)
	Session:request_roll(ARDOUR.TransportRequestSource.TRS_UI)
	waitFor("the roll", function() return Session:transport_rolling() end, 10)
	sleep(rollSeconds)
	Session:request_stop(false, false, ARDOUR.TransportRequestSource.TRS_UI)
	waitFor("the stop", function() return not Session:transport_rolling() end, 10)
	local endSample = Session:transport_sample()

	-- The take appears once the butler has written it.
	local take
	waitFor("the take", function()
		for region in recorder:playlist():region_list():iter() do
			local id = region:to_stateful():id():to_s()
			if not seen[id] then
				take = region
				seen[id] = true
				return true
			end
		end
		return false
	end, 10)

	notes:write(string.format("roll %s %d %d\n", arg[i]:match("^[^:]+"), startBeat * ticksPerBeat,
		Temporal.timepos_t(endSample):ticks()))
	-- A take holds its notes in beats from its source's start. Where Ardour
	-- placed it goes along, for a reader of a failed comparison.
	local offset = take:position():ticks() - take:start():ticks()
	notes:write(string.format("take %d %d %d\n", take:position():ticks(), take:start():ticks(),
		take:length():ticks()))
	for note in ARDOUR.LuaAPI.note_list(take:to_midiregion():model()):iter() do
		notes:write(string.format("%d %d %d %d\n", offset + ticksOf(note:time():str()), note:channel(),
			note:note(), note:velocity()))
	end
end
notes:close()

Session:save_state("")
close_session()
