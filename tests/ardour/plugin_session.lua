-- Headless Ardour sessions around the built plug-in (VST3 or VST2), one task a run:
--   params    lists the plug-in's parameters as Ardour shows them
--   write     rolls with the plug-in in Write mode and "Out:Gain" in Write, reading a parameter of the
--             plug-in every few tens of ms, and lists the automation Ardour recorded
--   read      exports with the plug-in in Read mode following a drawn "Out:Gain" curve
--   sidechain exports a steady tone ridden in Follow mode to a level-step key on the side-chain
--   save      sets non-default settings, saves the session and exports
--   reload    loads a saved session, lists the settings and exports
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
local export_preset = "d8bd23d9-5105-4d0c-b153-1568b2edfedf"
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

if plugin_type == "vst3" then
	ARDOUR.config():set_plugin_path_vst3(plugin_dir)
else
	ARDOUR.config():set_plugin_path_lxvst(plugin_dir)
end

local function new_mono_track(name, generator)
	local list = Session:new_audio_track(1, 1, nil, 1, name, ARDOUR.PresentationInfo.max_order,
		ARDOUR.TrackMode.Normal, true, false)
	assert(list:size() == 1, "could not add the track " .. name)
	local track = list:front()
	local gen = ARDOUR.LuaAPI.new_luaproc(Session, generator)
	assert(not gen:isnil(), "the generator " .. generator .. " did not load")
	assert(track:add_processor_by_index(gen, 0, nil, true) == 0, "could not insert " .. generator)
	return track
end

local function new_plugin(track)
	local kind = plugin_type == "vst3" and ARDOUR.PluginType.VST3 or ARDOUR.PluginType.LXVST
	local plugin = ARDOUR.LuaAPI.new_plugin(Session, "Ferrolun2", kind, "")
	assert(not plugin:isnil(), "Ardour did not find the Ferrolun2 " .. plugin_type)
	assert(track:add_processor_by_index(plugin, 1, nil, true) == 0, "could not insert the plug-in")
	return plugin
end

local function find_plugin()
	for route in Session:get_routes():iter() do
		local i = 0
		while not route:nth_plugin(i):isnil() do
			local proc = route:nth_plugin(i)
			if proc:display_name() == "Ferrolun2" then return proc end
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

local function export(name)
	local e = Session:simple_export()
	e:set_folder(out_dir)
	e:set_name(name)
	e:set_range(0, math.floor(seconds * rate + 0.5))
	assert(e:set_preset(export_preset), "the float WAV export preset is missing")
	assert(e:run_export(), "the export failed")
	say("exported", name)
end

if task == "reload" then
	assert(load_session(session_dir, session_name), "could not load the session")
else
	assert(create_session(session_dir, session_name, rate), "could not create the session")
end
assert(Session:nominal_sample_rate() == rate, "session rate is " .. Session:nominal_sample_rate())

if task == "params" then
	local plugin = new_plugin(new_mono_track("main", "Ferrolun2 Level Steps"))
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
elseif task == "write" then
	local plugin = new_plugin(new_mono_track("main", "Ferrolun2 Level Steps"))
	set_param(plugin, "Gain Automation Mode", 1) -- Write
	local ac = out_gain_control(plugin)
	ac:set_automation_state(ARDOUR.AutoState.Write)
	Session:request_locate(0, false, ARDOUR.LocateTransportDisposition.MustStop, ARDOUR.TransportRequestSource.TRS_UI)
	ARDOUR.LuaAPI.usleep(200000)
	Session:request_roll(ARDOUR.TransportRequestSource.TRS_UI)
	local stop = math.floor(seconds * rate)
	local reads = 0
	-- Reading a parameter reaches the plug-in on this thread: its moment to hand Ardour its edits.
	local started = os.time()
	while Session:transport_sample() < stop do
		assert(os.time() - started < seconds + 20, "the transport does not roll")
		ARDOUR.LuaAPI.usleep(25000)
		get_param(plugin, "Out:Gain")
		reads = reads + 1
	end
	Session:request_stop(false, false, ARDOUR.TransportRequestSource.TRS_UI)
	ARDOUR.LuaAPI.usleep(300000)
	say("reads", reads)
	local list = ac:alist()
	for e in list:events():iter() do say("event", e.when:samples(), e.value) end
	-- The recorded curve as Ardour plays it back, every 10 ms.
	for t = 0, stop, rate // 100 do say("curve", t, list:eval(Temporal.timepos_t(t))) end
elseif task == "read" then
	local plugin = new_plugin(new_mono_track("main", "Ferrolun2 Level Steps"))
	set_param(plugin, "Gain Automation Mode", 2) -- Read
	local ac = out_gain_control(plugin)
	local list = ac:alist()
	local length = math.floor(seconds * rate + 0.5)
	list:add(Temporal.timepos_t(0), drawn_line[1], false, false)
	list:add(Temporal.timepos_t(length), drawn_line[2], false, false)
	say("drawn", 0, drawn_line[1])
	say("drawn", length, drawn_line[2])
	ac:set_automation_state(ARDOUR.AutoState.Play)
	say("points", list:size())
	export("read")
elseif task == "sidechain" then
	local main = new_mono_track("main", "Ferrolun2 Steady Tone")
	local key = new_mono_track("key", "Ferrolun2 Level Steps")
	local plugin = new_plugin(main)
	set_param(plugin, "Side Chain Mode", 1) -- Follow
	local insert = plugin:to_insert()
	assert(main:add_sidechain(plugin), "could not add a side-chain input")
	local sidechain = insert:sidechain_input()
	assert(not sidechain:isnil(), "the plug-in has no side-chain input")
	-- The key goes to the side-chain only, not to the master bus that is exported.
	key:output():disconnect_all(nil)
	local key_port = key:output():audio(0):name()
	local connected = 0
	for i = 0, sidechain:n_ports():n_audio() - 1 do
		assert(sidechain:audio(i):connect(key_port) == 0, "could not connect the key")
		connected = connected + 1
	end
	say("plug-in pins", insert:input_streams():n_audio(), "in,", insert:output_streams():n_audio(), "out,",
		connected, "side-chain")
	export("sidechain")
elseif task == "save" then
	local plugin = new_plugin(new_mono_track("main", "Ferrolun2 Level Steps"))
	for _, s in ipairs(saved_settings) do
		set_param(plugin, s[1], s[setting_column])
		say("set", s[1], "=", s[setting_column])
	end
	-- A read is what makes Ardour hand the plug-in the values it set.
	for _, s in ipairs(saved_settings) do say("setting", s[1], "=", get_param(plugin, s[1])) end
	assert(Session:save_state("", false, false, false, false, false) == 0, "could not save the session")
	say("saved")
	export("saved")
elseif task == "reload" then
	local plugin = find_plugin()
	for _, s in ipairs(saved_settings) do say("setting", s[1], "=", get_param(plugin, s[1])) end
	export("reloaded")
else
	error("unknown task " .. tostring(task))
end
say("done", task)
-- Leave without closing the session: Ardour 7.3 often aborts on a corrupted heap while it tears down
-- a session that has exported, with or without any plug-in.
os.exit(0)
