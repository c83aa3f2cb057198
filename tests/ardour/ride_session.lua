-- Headless Ardour session: one track (mono or stereo) whose first processor is the level-step
-- generator, followed by the built plug-in (VST3 or VST2) when asked, exported alone as float WAV.
-- One export per session: a second export in the same session often crashes Ardour 7.3.
--   ardour7-lua ride_session.lua SESSION_DIR vst3|vst2 PLUGIN_DIR GENERATOR_LUA OUT_DIR NAME CHANNELS with|without
local session_dir, plugin_type, plugin_dir, generator_file, out_dir, name, channels, plugin_use = table.unpack(arg)
channels = tonumber(channels)
-- Line by line, so that the log keeps what was done even if Ardour crashes later.
io.stdout:setvbuf("line")
local usage = "usage: SESSION_DIR vst3|vst2 PLUGIN_DIR GENERATOR_LUA OUT_DIR NAME CHANNELS with|without"
assert(plugin_use == "with" or plugin_use == "without", usage)
assert(plugin_type == "vst3" or plugin_type == "vst2", usage)

local rate = 48000
local generator_name = "Ferrolun2 Level Steps"
local export_preset = "d8bd23d9-5105-4d0c-b153-1568b2edfedf"

-- The export covers the generator's own schedule, read from its source so that the two agree.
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

if plugin_type == "vst3" then
	ARDOUR.config():set_plugin_path_vst3(plugin_dir)
else
	ARDOUR.config():set_plugin_path_lxvst(plugin_dir)
end
assert(create_session(session_dir, name, rate), "could not create the session")
assert(Session:nominal_sample_rate() == rate, "session rate is " .. Session:nominal_sample_rate())

local list = Session:new_audio_track(channels, channels, nil, 1, name, ARDOUR.PresentationInfo.max_order,
	ARDOUR.TrackMode.Normal, true, false)
assert(list:size() == 1, "could not add the track")
local track = list:front()

local plugin = nil
local gen = ARDOUR.LuaAPI.new_luaproc(Session, generator_name)
assert(not gen:isnil(), "the generator script did not load")
assert(track:add_processor_by_index(gen, 0, nil, true) == 0, "could not insert the generator")
if plugin_use == "with" then
	local kind = plugin_type == "vst3" and ARDOUR.PluginType.VST3 or ARDOUR.PluginType.LXVST
	plugin = ARDOUR.LuaAPI.new_plugin(Session, "Ferrolun2", kind, "")
	assert(not plugin:isnil(), "Ardour did not find the Ferrolun2 " .. plugin_type)
	-- Right after the generator, so that the plug-in rides the generated signal.
	assert(track:add_processor_by_index(plugin, 1, nil, true) == 0, "could not insert the plug-in")
	local insert = plugin:to_insert()
	print(string.format("ride: %s: plug-in pins %d in, %d out", name, insert:input_streams():n_audio(),
		insert:output_streams():n_audio()))
end

local chain = {}
local i = 0
while not track:nth_processor(i):isnil() do
	chain[#chain + 1] = track:nth_processor(i):display_name()
	i = i + 1
end
print(string.format("ride: %s: %s", name, table.concat(chain, " > ")))

local length = math.floor(schedule_seconds() * rate + 0.5)
local export = Session:simple_export()
export:set_folder(out_dir)
export:set_name(name)
export:set_range(0, length)
assert(export:set_preset(export_preset), "the float WAV export preset is missing")
assert(export:run_export(), "the export failed")
print(string.format("ride: %s: exported %d frames", name, length))

if plugin then
	-- Taken out while Ardour runs, so that the plug-in's deactivation and release are still exercised.
	assert(track:remove_processor(plugin, nil, true) == 0, "could not remove the plug-in")
	plugin = nil
	collectgarbage()
	print(string.format("ride: %s: removed the plug-in", name))
end
-- Leave without closing the session: Ardour 7.3 often aborts on a corrupted heap while it tears down
-- a session that has exported (in its export profile manager), with or without any plug-in.
os.exit(0)
