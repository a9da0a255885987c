ardour {
	["type"]    = "dsp",
	name        = "Tembrio Test Look-Ahead",
	category    = "Utility",
	license     = "GPL-3.0-or-later",
	author      = "Tembrio tests",
	description = [[Stands in for a look-ahead plug-in on the master bus: it reports 272 samples
of latency, so Ardour pre-rolls every track before the transport starts (with
1024-sample cycles, a pre-roll block of 752 samples). The audio passes unchanged:
the tests only listen to MIDI.]]
}

function dsp_ioconfig () return { { audio_in = -1, audio_out = -1 } } end

function dsp_latency () return 272 end

function dsp_run (ins, outs, n_samples)
	for c = 1, #outs do
		if ins[c] ~= outs[c] then
			ARDOUR.DSP.copy_vector (outs[c], ins[c], n_samples)
		end
	end
end
