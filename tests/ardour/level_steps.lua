ardour {
	["type"]    = "dsp",
	name        = "Ferrolun2 Level Steps",
	category    = "Utility",
	license     = "MIT",
	author      = "Ferrolun2 tests",
	description = [[Replaces its input with sine tones whose level steps between passages, locked to the transport position so that every track and every export sees the same signal.]]
}

-- The schedule the checker reads too: one passage a line, { seconds, dBFS RMS, "kind" }.
-- BEGIN PASSAGES
local passages = {
	{ 3.0, -17.5, "loud" },
	{ 3.0, -24.5, "quiet" },
	{ 3.0,  -4.0, "very_loud" },
	{ 3.0, -34.0, "very_quiet" },
	{ 3.0, -60.0, "below_noise" },
	{ 3.0, -17.5, "loud" },
}
-- END PASSAGES

-- One frequency a channel, each a whole number of samples per period at 48 kHz.
local frequencies = { 1000, 750 }

function dsp_ioconfig ()
	return { { audio_in = -1, audio_out = -1 } }
end

local rate = 48000
local bounds = {} -- first sample after each passage
local amplitudes = {}

function dsp_init (r)
	rate = r
	local t = 0
	for i, p in ipairs (passages) do
		t = t + p[1]
		bounds[i] = math.floor (t * rate + 0.5)
		amplitudes[i] = math.sqrt (2) * 10 ^ (p[2] / 20)
	end
end

local function amplitude_at (n)
	for i, b in ipairs (bounds) do
		if n < b then return amplitudes[i] end
	end
	return 0
end

local buf = {}

function dsp_run (ins, outs, n_samples)
	local start = Session:transport_sample ()
	local rolling = Session:transport_rolling ()
	for c = 1, #outs do
		local f = frequencies[(c - 1) % #frequencies + 1]
		local period = rate / f
		for s = 1, n_samples do
			local n = start + s - 1
			if rolling and n >= 0 then
				buf[s] = amplitude_at (n) * math.sin (2 * math.pi * ((n % period) / period))
			else
				buf[s] = 0
			end
		end
		outs[c]:set_table (buf, n_samples)
	end
end
