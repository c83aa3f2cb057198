-- Headless Ardour session: the level-step generator feeds a dry track and a track that carries the
-- built VST3, in mono and in stereo; each track is exported alone (the others muted) as float WAV.
--   ardour7-lua ride_session.lua SESSION_DIR VST3_DIR GENERATOR_LUA OUT_DIR
local session_dir, vst3_dir, generator_file, out_dir = arg[1], arg[2], arg[3], arg[4]
assert(session_dir and vst3_dir and generator_file and out_dir, "usage: SESSION_DIR VST3_DIR GENERATOR_LUA OUT_DIR")

local rate = 48000
local generator_name = "Ferrolun2 Level Steps"
local export_preset = "d8bd23d9-5105-4d0c-b153-1568b2edfedf"

-- The export covers the generator's own schedule, read from its source so the two cannot drift.
local function schedule_seconds()
	local f = assert(io.open(generator_file, "r"))
	local text = f:read("a")
	f:close()
	local block = assert(text:match("BEGIN PASSAGES\n(.-)\n%-%- END PASSAGES"), "no schedule in " .. generator_file)
	local passages = assert(load(block .. "\nreturn passages"))()
	local total = 0
	for _, p in ipairs(passages) do total = total + p[1] end
	return total
end

ARDOUR.config():set_plugin_path_vst3(vst3_dir)
assert(create_session(session_dir, "ride", rate), "could not create the session")
assert(Session:nominal_sample_rate() == rate, "session rate is " .. Session:nominal_sample_rate())

local function describe(track)
	local names = {}
	local i = 0
	while true do
		local proc = track:nth_processor(i)
		if proc:isnil() then break end
		names[#names + 1] = proc:display_name()
		i = i + 1
	end
	print(string.format("ride: track %s: %s", track:name(), table.concat(names, " > ")))
end

local function add_track(name, channels, with_plugin)
	local list = Session:new_audio_track(channels, channels, nil, 1, name, ARDOUR.PresentationInfo.max_order,
		ARDOUR.TrackMode.Normal, true, false)
	assert(list:size() == 1, "could not add track " .. name)
	local track = list:front()
	local gen = ARDOUR.LuaAPI.new_luaproc(Session, generator_name)
	assert(not gen:isnil(), "the generator script did not load")
	assert(track:add_processor_by_index(gen, 0, nil, true) == 0, "could not insert the generator")
	if with_plugin then
		local plugin = ARDOUR.LuaAPI.new_plugin(Session, "Ferrolun2", ARDOUR.PluginType.VST3, "")
		assert(not plugin:isnil(), "Ardour did not find the Ferrolun2 VST3")
		-- Right after the generator, so the plug-in rides the generated signal.
		assert(track:add_processor_by_index(plugin, 1, nil, true) == 0, "could not insert the plug-in")
		local insert = plugin:to_insert()
		print(string.format("ride: %s plug-in pins: %d in, %d out", name,
			insert:input_streams():n_audio(), insert:output_streams():n_audio()))
	end
	describe(track)
	return track
end

local tracks = {
	{ name = "mono-dry", track = add_track("mono-dry", 1, false) },
	{ name = "mono-wet", track = add_track("mono-wet", 1, true) },
	{ name = "stereo-dry", track = add_track("stereo-dry", 2, false) },
	{ name = "stereo-wet", track = add_track("stereo-wet", 2, true) },
}

local length = math.floor(schedule_seconds() * rate + 0.5)
for _, solo in ipairs(tracks) do
	for _, t in ipairs(tracks) do
		t.track:mute_control():set_value(t == solo and 0 or 1, PBD.GroupControlDisposition.NoGroup)
	end
	local export = Session:simple_export()
	export:set_folder(out_dir)
	export:set_name(solo.name)
	export:set_range(0, length)
	assert(export:set_preset(export_preset), "the float WAV export preset is missing")
	assert(export:run_export(), "export of " .. solo.name .. " failed")
	print(string.format("ride: exported %s (%d frames)", solo.name, length))
end
print("ride: exports done")
close_session()
