ardour {
	["type"]    = "dsp",
	name        = "Ferrolun2 Steady Tone",
	category    = "Utility",
	license     = "MIT",
	author      = "Ferrolun2 tests",
	description = [[Replaces its input with a sine tone of one steady level while the transport rolls, locked to the transport position.]]
}

-- BEGIN TONE
local level_db = -20.0
local frequency = 500
-- END TONE
-- Samples copied at most per step; longer cycles take several steps.
local chunk = 8192

function dsp_ioconfig ()
	return { { audio_in = -1, audio_out = -1 } }
end

local period = 0
local amplitude = 0
local mem = nil

-- The audio thread must not allocate: the tone is tabulated here, dsp_run only copies and scales it.
function dsp_init (rate)
	period = math.floor (rate / frequency + 0.5)
	amplitude = math.sqrt (2) * 10 ^ (level_db / 20)
	mem = ARDOUR.DSP.DspShm (chunk + period)
	local unit = {}
	for s = 1, chunk + period do
		unit[s] = math.sin (2 * math.pi * ((s - 1) % period) / period)
	end
	mem:to_float (0):set_table (unit, chunk + period)
end

function dsp_run (ins, outs, n_samples)
	local start = Session:transport_sample ()
	local amp = Session:transport_rolling () and amplitude or 0
	for c = 1, #outs do
		local s = 0
		while s < n_samples do
			local len = math.min (n_samples - s, chunk)
			ARDOUR.DSP.copy_vector (outs[c]:offset (s), mem:to_float ((start + s) % period), len)
			ARDOUR.DSP.apply_gain_to_buffer (outs[c]:offset (s), len, amp)
			s = s + len
		end
	end
end
