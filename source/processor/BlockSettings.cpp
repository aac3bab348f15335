#include "processor/BlockSettings.h"

BlockParameterSource::BlockParameterSource (juce::AudioProcessorValueTreeState& parameters)
{
    // A missing ID reads as the parameter's default.
    auto slot = [&parameters] (const ParameterSpec& spec)
    { return Slot { parameters.getRawParameterValue (spec.id), spec.defaultValue }; };

    namespace P = ParamSpecs;

    midiChannel = slot (P::midiChannel);
    latch = slot (P::latch);
    randomize = slot (P::arpRandomize);
    mutate = slot (P::arpMutate);
    root = slot (P::root);
    scale = slot (P::scale);
    chordType = slot (P::arpChordType);
    voicing = slot (P::arpVoicing);
    bass = slot (P::arpAddBass);
    octave = slot (P::arpOctave);
    inputEnabled = slot (P::arpInputEnabled);
    rate = slot (P::arpRate);
    freeHz = slot (P::arpFreeHz);
    arpEnabled = slot (P::arpEnabled);
    autoplay = slot (P::autoplay);
    arrangerEnabled = slot (P::arpArrangerEnabled);
    ties = slot (P::arpTies);
    swing = slot (P::arpSwing);
    globalTranspose = slot (P::globalTranspose);
    velocityMode = slot (P::velocityMode);
    synthEnabled = slot (P::synthEnabled);
    synthCutoff = slot (P::synthCutoff);
    synthCharacter = slot (P::synthCharacter);
    synthEnvAmount = slot (P::synthEnvAmt);
    synthAmpDecay = slot (P::synthAmpDecay);
    synthSpace = slot (P::synthSpace);
}

BlockSettings BlockParameterSource::read() const noexcept
{
    BlockSettings s;
    s.midiChannel = midiChannel.getInt();
    s.latch = latch.isOn();
    s.randomizeValue = randomize.get();
    s.mutateValue = mutate.get();
    s.rootChoice = root.getInt();
    s.scaleChoice = scale.getInt();
    s.chordType = chordType.getInt();
    s.voicing = voicing.getInt();
    s.bass = bass.getInt();
    s.octave = octave.getInt();
    s.inputEnabled = inputEnabled.isOn();
    s.rate = rate.getInt();
    s.freeHz = freeHz.get();
    s.arpEnabled = arpEnabled.isOn();
    s.autoplay = autoplay.isOn();
    s.arrangerEnabled = arrangerEnabled.isOn();
    s.ties = ties.isOn();
    s.swing = swing.get();
    s.globalTransposeChoice = globalTranspose.getInt();
    s.fixedVelocity = velocityMode.getInt() == 1;
    s.synthEnabled = synthEnabled.isOn();
    s.synthCutoff = synthCutoff.get();
    s.synthCharacter = synthCharacter.get();
    s.synthEnvAmount = synthEnvAmount.get();
    s.synthAmpDecay = synthAmpDecay.get();
    s.synthSpace = synthSpace.get();
    return s;
}
