ardour {
	["type"]    = "dsp",
	name        = "Ferrolun2 Level Steps",
	category    = "Utility",
	license     = "MIT",
	author      = "Ferrolun2 tests",
	description = [[Replaces its input with sine tones whose level steps between passages, locked to the transport position so that every track and every roll sees the same signal.]]
}

-- The schedule that the checkers read too: { seconds, dBFS RMS, "kind" }.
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
-- Samples copied at most per step; longer cycles take several steps.
local chunk = 8192

function dsp_ioconfig ()
	return { { audio_in = -1, audio_out = -1 } }
end

local ends = {}       -- first sample after each passage
local amplitudes = {} -- peak of the sine with the passage's RMS
local periods = {}    -- per frequency, in samples
local bases = {}      -- per frequency, where its unit sine starts in the shared memory
local mem = nil

-- The audio thread must not allocate: the tones are tabulated here, and dsp_run only copies and
-- scales them with Ardour's vector functions.
function dsp_init (rate)
	local t = 0
	for i, p in ipairs (passages) do
		t = t + p[1]
		ends[i] = math.floor (t * rate + 0.5)
		amplitudes[i] = math.sqrt (2) * 10 ^ (p[2] / 20)
	end
	local size = 0
	for i, f in ipairs (frequencies) do
		periods[i] = math.floor (rate / f + 0.5)
		bases[i] = size
		size = size + chunk + periods[i]
	end
	mem = ARDOUR.DSP.DspShm (size)
	for i = 1, #frequencies do
		local unit = {}
		for s = 1, chunk + periods[i] do
			unit[s] = math.sin (2 * math.pi * ((s - 1) % periods[i]) / periods[i])
		end
		mem:to_float (bases[i]):set_table (unit, chunk + periods[i])
	end
end

-- Amplitude at sample n and the first sample where it may change.
local function passage_at (n)
	if n < 0 then return 0, 0 end
	for i, e in ipairs (ends) do
		if n < e then return amplitudes[i], e end
	end
	return 0, math.huge
end

function dsp_run (ins, outs, n_samples)
	local start = Session:transport_sample ()
	local rolling = Session:transport_rolling ()
	for c = 1, #outs do
		local k = (c - 1) % #frequencies + 1
		local s = 0
		while s < n_samples do
			local n = start + s
			local amp, change = passage_at (n)
			if not rolling then amp, change = 0, math.huge end
			local len = math.min (n_samples - s, chunk, change - n)
			ARDOUR.DSP.copy_vector (outs[c]:offset (s), mem:to_float (bases[k] + n % periods[k]), len)
			ARDOUR.DSP.apply_gain_to_buffer (outs[c]:offset (s), len, amp)
			s = s + len
		end
	end
end
