-- Headless Ardour sessions around the built plug-in (VST3 or VST2), one task a run:
--   params    lists the plug-in's parameters as Ardour shows them
--   write     rolls in real time with the plug-in in Write mode and "Out:Gain" in Write, reading a
--             parameter of the plug-in every few tens of ms, and lists the automation Ardour recorded
--   read      rolls with the plug-in in Read mode following a drawn "Out:Gain" curve
--   sidechain rolls a steady tone ridden in Follow mode to a level-step key on the side-chain
--   save      sets non-default settings, saves the session and rolls
--   reload    loads a saved session, lists the settings and rolls
--   ride      rolls the level steps through the plug-in on a mono and a stereo track, then takes the
--             plug-ins out while Ardour runs
--   editor    saves a session of one track with the plug-in alone, for Ardour's GUI to open
-- A roll covers SECONDS from transport position 0. What the plug-in wrote during it is kept by a tap
-- (output_tap.lua) right after the plug-in, and written to OUT_DIR as NAME.wav (32-bit float, with
-- what the tap counted in a "tap " chunk); in the ride, a tap right before the plug-in keeps its input.
-- Lines starting with "session:" are the results the test's checker reads.
--   ardour7-lua plugin_session.lua TASK SESSION_DIR SESSION_NAME vst3|vst2 PLUGIN_DIR OUT_DIR SECONDS
local task, session_dir, session_name, plugin_type, plugin_dir, out_dir, seconds = table.unpack(arg)
seconds = tonumber(seconds)
io.stdout:setvbuf("line")
local function say(...)
	local parts = {}
	for i, v in ipairs({ ... }) do parts[i] = tostring(v) end
	print("session: " .. table.concat(parts, " "))
end

local rate = 48000
local length = math.floor(seconds * rate + 0.5)
local ui = ARDOUR.TransportRequestSource.TRS_UI
-- Settings far from the defaults, by the names the plug-in gives them: in plain units for VST3; VST2
-- parameters run from 0 to 1 in Ardour, so there the same settings are normalised.
local saved_settings = {
	{ "Link Min/Max Off/On", 0, 0 },
	{ "Target Level dB", -24, 1 / 3 },
	{ "Min Gain dB", -9, 15 / 48 },
	{ "Max Gain dB", 4, 28 / 48 },
	{ "Attack ms", 20, 0.0617 },
	{ "Release ms", 500, 0.3159 },
	{ "Output Gain dB", -3, 21 / 48 },
	{ "Noise Level dB", -50, 0.3 },
}
local setting_column = plugin_type == "vst3" and 2 or 3
-- The drawn "Out:Gain" curve: a line from the first value at the start to the second at the end.
local drawn_line = { 5.0, -7.0 }

-- The session host runs Ardour's Dummy backend, whose clock can go faster than real time. Sessions
-- are built and changed at real-time speed: a process cycle that runs while Ardour rebuilds its
-- routing graph now and then crashes Ardour 7.3 (in Graph::prep), and cycles many times faster make
-- that many times likelier. Only the roll itself runs at the fastest speed; the taps keep every
-- sample by transport position however fast the cycles come.
local backend = AudioEngine:set_backend("None (Dummy)", "Unit-Test", "")
assert(backend and not backend:isnil(), "no Dummy backend")
local function set_speed(name)
	assert(backend:set_driver(name) == 0, "the Dummy backend has no " .. name)
end
set_speed("Normal Speed")

if plugin_type == "vst3" then
	ARDOUR.config():set_plugin_path_vst3(plugin_dir)
else
	ARDOUR.config():set_plugin_path_lxvst(plugin_dir)
end

local function new_track(name, generator, channels)
	local list = Session:new_audio_track(channels or 1, channels or 1, nil, 1, name,
		ARDOUR.PresentationInfo.max_order, ARDOUR.TrackMode.Normal, true, false)
	assert(list:size() == 1, "could not add the track " .. name)
	-- The list's front() refers into the list, which Lua may collect: the route by its name holds on.
	local track = Session:route_by_name(name)
	assert(not track:isnil(), "no route " .. name)
	if not generator then return track end
	local gen = ARDOUR.LuaAPI.new_luaproc(Session, generator)
	assert(not gen:isnil(), "the generator " .. generator .. " did not load")
	assert(track:add_processor_by_index(gen, 0, nil, true) == 0, "could not insert " .. generator)
	return track
end

-- Inserts at INDEX of the track's own processors (0 is the generator's place).
local function insert(track, proc, index, what)
	assert(track:add_processor_by_index(proc, index, nil, true) == 0, "could not insert " .. what)
	return proc
end

local function new_plugin(track, index)
	local kind = plugin_type == "vst3" and ARDOUR.PluginType.VST3 or ARDOUR.PluginType.LXVST
	local plugin = ARDOUR.LuaAPI.new_plugin(Session, "Ferrolun2", kind, "")
	assert(not plugin:isnil(), "Ardour did not find the Ferrolun2 " .. plugin_type)
	return insert(track, plugin, index or 1, "the plug-in")
end

local function new_tap(track, index)
	local tap = ARDOUR.LuaAPI.new_luaproc(Session, "Ferrolun2 Tap")
	assert(not tap:isnil(), "the tap did not load")
	return insert(track, tap, index, "a tap")
end

-- The plug-in at INDEX with a tap right after it. The tap goes in first, so that it sees every
-- sample the plug-in writes.
local function new_plugin_and_tap(track, index)
	local tap = new_tap(track, index or 1)
	return new_plugin(track, index), tap
end

local function say_chain(track)
	local names = {}
	local i = 0
	while not track:nth_processor(i):isnil() do
		names[#names + 1] = track:nth_processor(i):display_name()
		i = i + 1
	end
	say("chain", track:name(), table.concat(names, " > "))
end

-- The plug-in of a loaded session and the tap right after it.
local function find_plugin_and_tap()
	for route in Session:get_routes():iter() do
		local i = 0
		while not route:nth_plugin(i):isnil() do
			local proc = route:nth_plugin(i)
			if proc:display_name() == "Ferrolun2" then
				local tap = route:nth_plugin(i + 1)
				assert(not tap:isnil() and tap:display_name() == "Ferrolun2 Tap", "the reloaded session has no tap after the plug-in")
				return proc, tap
			end
			i = i + 1
		end
	end
	error("the reloaded session has no Ferrolun2")
end

-- Ardour's index of a parameter, found by the name the plug-in gives it.
local function param_index(plugin, name)
	local p = plugin:to_insert():plugin(0)
	for i = 0, p:parameter_count() - 1 do
		local id = p:nth_parameter(i, false)
		if p:parameter_label(id) == name then return i, id end
	end
	error("Ardour lists no parameter " .. name)
end

local function set_param(plugin, name, value)
	assert(ARDOUR.LuaAPI.set_processor_param(plugin, (param_index(plugin, name)), value), "could not set " .. name)
end

local function get_param(plugin, name)
	local value = ARDOUR.LuaAPI.get_processor_param(plugin, (param_index(plugin, name)), true)
	return value
end

local function out_gain_control(plugin)
	local _, id = param_index(plugin, "Out:Gain")
	local ac = plugin:to_insert():to_automatable():automation_control(
		Evoral.Parameter(ARDOUR.AutomationType.PluginAutomation, 0, id), false)
	assert(not ac:isnil(), "no automation control for Out:Gain")
	return ac
end

local function wait_until(what, seconds_at_most, condition)
	local started = os.time()
	while not condition() do
		assert(os.time() - started <= seconds_at_most, what)
		ARDOUR.LuaAPI.usleep(5000)
	end
end

-- Rolls from position 0 until the transport has passed the session's length and stops it, faster
-- than real time unless asked. EACH, when given, runs every PERIOD microseconds meanwhile.
local function roll(each, period, real_time)
	Session:request_locate(0, false, ARDOUR.LocateTransportDisposition.MustStop, ui)
	wait_until("the transport does not go to 0", 10, function()
		return Session:transport_sample() == 0 and not Session:transport_rolling()
	end)
	if not real_time then set_speed("50x Speed") end
	Session:request_roll(ui)
	local started = os.time()
	while Session:transport_sample() < length do
		assert(os.time() - started <= seconds + 60, "the transport does not roll")
		ARDOUR.LuaAPI.usleep(period or 5000)
		if each then each() end
	end
	Session:request_stop(false, false, ui)
	wait_until("the transport does not stop", 10, function() return not Session:transport_rolling() end)
	set_speed("Normal Speed")
	-- Past the cycle in which it stopped.
	ARDOUR.LuaAPI.usleep(100000)
	say("rolled", length, "samples")
end

-- The header of the tap's shared memory, as output_tap.lua lays it out: 32-bit words.
local tap_word = {
	out_of_range = 0, bad_position = 1, bad_channel = 2, bad_value = 3, bad_rolling = 4, first = 5,
	["end"] = 6, jumps = 7, channels = 8, capacity = 9, bound = 10, header = 16,
}

-- Writes what TAP kept of the roll (positions 0 to the session's length) to OUT_DIR/NAME.wav, with
-- what it counted in a "tap " chunk, and names the file and those counts in the log.
local function write_recording(tap, name)
	local shm = tap:to_insert():plugin(0):to_luaproc():shmem()
	local function int(key) return shm:atomic_get_int(tap_word[key]) end
	local function float(key) return shm:to_float(tap_word[key]):array()[1] end
	local capacity = int("capacity")
	assert(length <= capacity, "the tap keeps " .. capacity .. " samples, the roll has " .. length)
	local channels = math.max(1, math.min(2, int("channels")))
	local facts = {}
	for _, key in ipairs({ "first", "end", "jumps", "channels", "out_of_range", "bad_position", "bad_channel", "bad_rolling" }) do
		facts[#facts + 1] = key .. "=" .. int(key)
	end
	facts[#facts + 1] = string.format("bad_value=%.9g", float("bad_value"))
	facts[#facts + 1] = string.format("bound=%.9g", float("bound"))
	local text = table.concat(facts, " ")
	if #text % 2 == 1 then text = text .. " " end

	local f = assert(io.open(out_dir .. "/" .. name .. ".wav", "wb"))
	local fmt = string.pack("<I2I2I4I4I2I2", 3, channels, rate, rate * channels * 4, channels * 4, 32)
	local data_size = length * channels * 4
	f:write("RIFF", string.pack("<I4", 4 + 8 + #fmt + 8 + #text + 8 + data_size), "WAVE")
	f:write("fmt ", string.pack("<I4", #fmt), fmt)
	f:write("tap ", string.pack("<I4", #text), text)
	f:write("data", string.pack("<I4", data_size))
	local block = 2048
	for k = 0, length - 1, block do
		local n = math.min(block, length - k)
		local columns = {}
		for c = 1, channels do
			columns[c] = shm:to_float(tap_word.header + (c - 1) * capacity + k):get_table(n)
		end
		local frames = {}
		for i = 1, n do
			for c = 1, channels do frames[(i - 1) * channels + c] = columns[c][i] end
		end
		f:write(string.pack("<" .. string.rep("f", n * channels), table.unpack(frames, 1, n * channels)))
	end
	f:close()
	say("recorded", name, text)
end

local tasks = {}

function tasks.params()
	local plugin = new_plugin(new_track("main", "Ferrolun2 Level Steps"))
	local insert = plugin:to_insert()
	local p = insert:plugin(0)
	for i = 0, p:parameter_count() - 1 do
		local id = p:nth_parameter(i, false)
		say("param", i, p:parameter_label(id))
		-- The name of the parameter's automation lane.
		local ac = insert:to_automatable():automation_control(
			Evoral.Parameter(ARDOUR.AutomationType.PluginAutomation, 0, id), false)
		if not ac:isnil() then say("lane", i, ac:name()) end
	end
	assert(Session:save_state("", false, false, false, false, false) == 0, "could not save the session")
	say("saved")
end

function tasks.write()
	local track = new_track("main", "Ferrolun2 Level Steps")
	local plugin, tap = new_plugin_and_tap(track)
	set_param(plugin, "Gain Automation Mode", 1) -- Write
	local ac = out_gain_control(plugin)
	ac:set_automation_state(ARDOUR.AutoState.Write)
	-- Reading a parameter reaches the plug-in on this thread: its moment to hand Ardour its edits.
	local reads = 0
	roll(function()
		get_param(plugin, "Out:Gain")
		reads = reads + 1
	end, 25000, true)
	-- Ardour turns the Write lane into Touch once the transport has stopped.
	ARDOUR.LuaAPI.usleep(200000)
	say("reads", reads)
	local list = ac:alist()
	for e in list:events():iter() do say("event", e.when:samples(), e.value) end
	-- The recorded curve as Ardour plays it back, every 10 ms.
	for t = 0, length, rate // 100 do say("curve", t, list:eval(Temporal.timepos_t(t))) end
	write_recording(tap, "write")
end

function tasks.read()
	local track = new_track("main", "Ferrolun2 Level Steps")
	local plugin, tap = new_plugin_and_tap(track)
	set_param(plugin, "Gain Automation Mode", 2) -- Read
	local ac = out_gain_control(plugin)
	local list = ac:alist()
	list:add(Temporal.timepos_t(0), drawn_line[1], false, false)
	list:add(Temporal.timepos_t(length), drawn_line[2], false, false)
	say("drawn", 0, drawn_line[1])
	say("drawn", length, drawn_line[2])
	ac:set_automation_state(ARDOUR.AutoState.Play)
	say("points", list:size())
	roll()
	write_recording(tap, "read")
end

function tasks.sidechain()
	local main = new_track("main", "Ferrolun2 Steady Tone")
	local key = new_track("key", "Ferrolun2 Level Steps")
	local plugin, tap = new_plugin_and_tap(main)
	set_param(plugin, "Side Chain Mode", 1) -- Follow
	local insert = plugin:to_insert()
	assert(main:add_sidechain(plugin), "could not add a side-chain input")
	local sidechain = insert:sidechain_input()
	assert(not sidechain:isnil(), "the plug-in has no side-chain input")
	-- The key goes to the side-chain only.
	key:output():disconnect_all(nil)
	local key_port = key:output():audio(0):name()
	local connected = 0
	for i = 0, sidechain:n_ports():n_audio() - 1 do
		assert(sidechain:audio(i):connect(key_port) == 0, "could not connect the key")
		connected = connected + 1
	end
	say("plug-in pins", insert:input_streams():n_audio(), "in,", insert:output_streams():n_audio(), "out,",
		connected, "side-chain")
	roll()
	write_recording(tap, "sidechain")
end

function tasks.save()
	local track = new_track("main", "Ferrolun2 Level Steps")
	local plugin, tap = new_plugin_and_tap(track)
	for _, s in ipairs(saved_settings) do
		set_param(plugin, s[1], s[setting_column])
		say("set", s[1], "=", s[setting_column])
	end
	-- A read is what makes Ardour hand the plug-in the values it set.
	for _, s in ipairs(saved_settings) do say("setting", s[1], "=", get_param(plugin, s[1])) end
	assert(Session:save_state("", false, false, false, false, false) == 0, "could not save the session")
	say("saved")
	roll()
	write_recording(tap, "saved")
end

function tasks.reload()
	local plugin, tap = find_plugin_and_tap()
	for _, s in ipairs(saved_settings) do say("setting", s[1], "=", get_param(plugin, s[1])) end
	roll()
	write_recording(tap, "reloaded")
end

function tasks.ride()
	local rides = {}
	for _, layout in ipairs({ { "mono", 1 }, { "stereo", 2 } }) do
		local name, channels = layout[1], layout[2]
		local track = new_track(name, "Ferrolun2 Level Steps", channels)
		local dry = new_tap(track, 1)
		local plugin, wet = new_plugin_and_tap(track, 2)
		local insert = plugin:to_insert()
		say("plug-in pins", name, insert:input_streams():n_audio(), "in,", insert:output_streams():n_audio(), "out")
		say_chain(track)
		rides[#rides + 1] = { name = name, track = track, plugin = plugin, dry = dry, wet = wet }
	end
	roll()
	for _, r in ipairs(rides) do
		write_recording(r.dry, r.name .. "-dry")
		write_recording(r.wet, r.name .. "-wet")
	end
	-- Taken out while Ardour runs, so that the plug-ins' deactivation and release are exercised too.
	for _, r in ipairs(rides) do
		assert(r.track:remove_processor(r.plugin, nil, true) == 0, "could not remove the plug-in")
		r.plugin = nil
	end
	collectgarbage()
	say("removed the plug-ins")
end

function tasks.editor()
	new_plugin(new_track("main"), 0)
	assert(Session:save_state("", false, false, false, false, false) == 0, "could not save the session")
	say("saved")
end

assert(tasks[task], "unknown task " .. tostring(task))
if task == "reload" then
	assert(load_session(session_dir, session_name), "could not load the session")
else
	assert(create_session(session_dir, session_name, rate), "could not create the session")
end
assert(Session:nominal_sample_rate() == rate, "session rate is " .. Session:nominal_sample_rate())
tasks[task]()
say("done", task)
-- Leave with the engine still running: Ardour 7.3 now and then crashes in its own teardown; the
-- test judges what was printed up to here.
os.exit(0)
