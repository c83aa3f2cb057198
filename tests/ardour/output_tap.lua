ardour {
	["type"]    = "dsp",
	name        = "Ferrolun2 Tap",
	category    = "Utility",
	license     = "MIT",
	author      = "Ferrolun2 tests",
	description = [[Passes its input through unchanged, keeps every sample by transport position while the transport rolls, and counts the samples that are not finite or beyond a bound.]]
}

-- Placed right after the plug-in, the tap is the witness of what the plug-in writes: the session
-- script reads its memory back once the transport has stopped and writes it out.
--
-- Why not judge an export of the session: Ardour 7.3's 2-channel exports (Session:simple_export) now
-- and then hold stale heap words, one or two 32-bit words at frames 2048, 4096, ... to the end of the
-- file, in one channel (channel 0 too). They read as 1e13 to 3e14 (the low halves of heap addresses)
-- or as text ("Automati"). In about 750 sessions they came with and without the plug-in at the same
-- rate (3 of 60 without any plug-in, 2 of 63 with it), while a tap like this one right after the
-- plug-in and another at the master's input never saw one, and a capture taken here equals the
-- export's clean channel sample by sample. Ardour also aborts now and then while it frees its export
-- graph ("free(): invalid pointer", "corrupted size vs. prev_size"), even with an empty track. Mono
-- master busses or disconnected master outputs avoid the stray words but not the aborts, and move
-- where the sound starts in the file. So a test that judges an export fails on Ardour's faults, and
-- a retry that hid them would hide the same values written by the plug-in.

-- Seconds kept from transport position 0, channels kept, and the largest magnitude a sample of the
-- plug-in's output may have in these sessions (their signals peak below 0 dBFS and no gain they
-- set or ride goes above +6 dB, so their output stays below +6 dBFS; the bound is +24 dBFS).
local seconds = 20
local channels = 2
local bound = 16.0

-- The shared memory: a header of 32-bit words, then per kept channel its samples by position.
local OUT_OF_RANGE = 0  -- samples not finite or beyond the bound, rolling or not
local BAD_POSITION = 1  -- transport position of the first of them (where the transport stood, when it
                        -- did not roll), -1 when none
local BAD_CHANNEL = 2   -- its channel, from 0
local BAD_VALUE = 3     -- its value (a float)
local BAD_ROLLING = 4   -- 1 when the transport rolled at that moment
local FIRST = 5         -- first position kept while rolling, -1 before the roll
local END = 6           -- position after the last sample seen while rolling
local JUMPS = 7         -- cycles that did not start where the previous one ended
local CHANNELS = 8      -- channels the tap saw while rolling
local CAPACITY = 9      -- frames kept per channel
local BOUND = 10        -- the bound (a float)
local HEADER = 16

function dsp_ioconfig ()
	return { { audio_in = -1, audio_out = -1 } }
end

local mem = nil
local header_floats = nil
local capacity = 0

function dsp_init (rate)
	capacity = math.floor (seconds * rate)
	mem = self:shmem ()
	mem:allocate (HEADER + channels * capacity)
	mem:clear ()
	mem:atomic_set_int (BAD_POSITION, -1)
	mem:atomic_set_int (FIRST, -1)
	mem:atomic_set_int (END, -1)
	mem:atomic_set_int (CAPACITY, capacity)
	header_floats = mem:to_float (0):array ()
	header_floats[BOUND + 1] = bound
end

-- Counts what is out of range in one channel of a cycle and notes the first such sample.
local function scan (buffer, n_samples, start, channel, rolling)
	local a = buffer:array ()
	for i = 1, n_samples do
		local v = a[i]
		-- Also true for NaN, which no comparison holds for.
		if not (v >= -bound and v <= bound) then
			local count = mem:atomic_get_int (OUT_OF_RANGE)
			if count == 0 then
				mem:atomic_set_int (BAD_POSITION, rolling and start + i - 1 or start)
				mem:atomic_set_int (BAD_CHANNEL, channel - 1)
				mem:atomic_set_int (BAD_ROLLING, rolling and 1 or 0)
				header_floats[BAD_VALUE + 1] = v
			end
			mem:atomic_set_int (OUT_OF_RANGE, count + 1)
		end
	end
end

function dsp_run (ins, outs, n_samples)
	local start = Session:transport_sample ()
	local rolling = Session:transport_rolling ()
	for c = 1, #outs do
		if not ins[c]:sameinstance (outs[c]) then
			ARDOUR.DSP.copy_vector (outs[c], ins[c], n_samples)
		end
		scan (outs[c], n_samples, start, c, rolling)
	end
	if not rolling then return end

	local kept = math.min (#outs, channels)
	local n = math.min (n_samples, capacity - start)
	if start >= 0 and n > 0 then
		for c = 1, kept do
			ARDOUR.DSP.copy_vector (mem:to_float (HEADER + (c - 1) * capacity + start), outs[c], n)
		end
	end
	local last = mem:atomic_get_int (END)
	if last >= 0 and last ~= start then
		mem:atomic_set_int (JUMPS, mem:atomic_get_int (JUMPS) + 1)
	end
	if mem:atomic_get_int (FIRST) < 0 then mem:atomic_set_int (FIRST, start) end
	mem:atomic_set_int (END, start + n_samples)
	mem:atomic_set_int (CHANNELS, #outs)
end
