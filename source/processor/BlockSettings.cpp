#include "processor/BlockSettings.h"

#include "model/ParameterIds.h"

BlockParameterSource::BlockParameterSource (juce::AudioProcessorValueTreeState& parameters)
{
    using namespace ParamIds;

    // A missing ID reads as the parameter's default.
    auto slot = [&parameters] (const char* id, float fallback) { return Slot { parameters.getRawParameterValue (id), fallback }; };

    midiChannel = slot (ParamIds::midiChannel, 1.0f);
    latch = slot (ParamIds::latch, 0.0f);
    randomize = slot (arpRandomize, 0.0f);
    mutate = slot (arpMutate, 0.0f);
    root = slot (ParamIds::root, 1.0f);
    scale = slot (ParamIds::scale, 1.0f);
    chordType = slot (arpChordType, 4.0f);
    voicing = slot (arpVoicing, 0.0f);
    bass = slot (arpAddBass, 0.0f);
    octave = slot (arpOctave, 0.0f);
    inputEnabled = slot (arpInputEnabled, 1.0f);
    rate = slot (arpRate, 3.0f);
    freeHz = slot (arpFreeHz, 2.0f);
    arpEnabled = slot (ParamIds::arpEnabled, 1.0f);
    autoplay = slot (ParamIds::autoplay, 0.0f);
    arrangerEnabled = slot (arpArrangerEnabled, 1.0f);
    ties = slot (arpTies, 0.0f);
    swing = slot (arpSwing, 0.0f);
    globalTranspose = slot (ParamIds::globalTranspose, 2.0f);
    velocityMode = slot (ParamIds::velocityMode, 0.0f);
    synthEnabled = slot (ParamIds::synthEnabled, 0.0f);
    synthCutoff = slot (ParamIds::synthCutoff, 920.0f);
    synthCharacter = slot (ParamIds::synthCharacter, 0.3f);
    synthEnvAmount = slot (synthEnvAmt, 0.4f);
    synthAmpDecay = slot (ParamIds::synthAmpDecay, 0.15f);
    synthSpace = slot (ParamIds::synthSpace, 0.3f);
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
