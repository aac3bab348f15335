/*
    A test-only LV2 plug-in that writes every MIDI event it receives, with its
    transport sample position, to the file named by PONDWALKER_MIDI_LOG.
    MIDI and stereo audio pass through unchanged so it can follow any plug-in
    on a track.

    Log lines:
      T <tag>                              the "Tag" control changed
      P <frame> <speed> <bpm>              the host announced a transport position
      E <frame> <status> <data1> <data2>   a MIDI event (frame = block start + offset)

    The host announces a position only when the transport does something it
    could not predict (start, stop, locate, tempo change), so the block start
    is advanced by the block length times the speed between announcements.

    File output in run() is not real-time safe; this plug-in exists only to
    observe a host in tests.
*/

#include <lv2/atom/atom.h>
#include <lv2/atom/util.h>
#include <lv2/core/lv2.h>
#include <lv2/midi/midi.h>
#include <lv2/time/time.h>
#include <lv2/urid/urid.h>

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#define MIDILOG_URI "urn:pondwalker:test:midilog"

enum
{
    PortMidiIn,
    PortMidiOut,
    PortInL,
    PortInR,
    PortOutL,
    PortOutR,
    PortTag
};

typedef struct
{
    LV2_URID atomBlank, atomObject, atomFloat, atomDouble, atomLong, atomInt;
    LV2_URID midiEvent, timePosition, timeFrame, timeSpeed, timeBpm;
} Uris;

typedef struct
{
    const LV2_Atom_Sequence* midiIn;
    LV2_Atom_Sequence* midiOut;
    const float* in[2];
    float* out[2];
    const float* tag;

    Uris uris;
    FILE* log;
    double frame; /* transport sample position of the current block's start */
    double speed;
    float lastTag;
} MidiLog;

static double numberValue (const Uris* u, const LV2_Atom* a, double fallback)
{
    if (a == NULL)
        return fallback;
    if (a->type == u->atomFloat)
        return ((const LV2_Atom_Float*) a)->body;
    if (a->type == u->atomDouble)
        return ((const LV2_Atom_Double*) a)->body;
    if (a->type == u->atomLong)
        return (double) ((const LV2_Atom_Long*) a)->body;
    if (a->type == u->atomInt)
        return ((const LV2_Atom_Int*) a)->body;
    return fallback;
}

static LV2_Handle instantiate (const LV2_Descriptor* descriptor,
                               double rate,
                               const char* bundlePath,
                               const LV2_Feature* const* features)
{
    (void) descriptor;
    (void) rate;
    (void) bundlePath;

    LV2_URID_Map* map = NULL;
    for (int i = 0; features[i] != NULL; ++i)
        if (strcmp (features[i]->URI, LV2_URID__map) == 0)
            map = (LV2_URID_Map*) features[i]->data;
    if (map == NULL)
        return NULL;

    MidiLog* self = (MidiLog*) calloc (1, sizeof (MidiLog));
    if (self == NULL)
        return NULL;

    Uris* u = &self->uris;
    u->atomBlank = map->map (map->handle, LV2_ATOM__Blank);
    u->atomObject = map->map (map->handle, LV2_ATOM__Object);
    u->atomFloat = map->map (map->handle, LV2_ATOM__Float);
    u->atomDouble = map->map (map->handle, LV2_ATOM__Double);
    u->atomLong = map->map (map->handle, LV2_ATOM__Long);
    u->atomInt = map->map (map->handle, LV2_ATOM__Int);
    u->midiEvent = map->map (map->handle, LV2_MIDI__MidiEvent);
    u->timePosition = map->map (map->handle, LV2_TIME__Position);
    u->timeFrame = map->map (map->handle, LV2_TIME__frame);
    u->timeSpeed = map->map (map->handle, LV2_TIME__speed);
    u->timeBpm = map->map (map->handle, LV2_TIME__beatsPerMinute);

    const char* path = getenv ("PONDWALKER_MIDI_LOG");
    self->log = fopen (path != NULL ? path : "/dev/null", "a");
    if (self->log == NULL)
    {
        free (self);
        return NULL;
    }
    fprintf (self->log, "I\n");
    fflush (self->log);
    self->lastTag = -1.0f;
    return (LV2_Handle) self;
}

static void connectPort (LV2_Handle instance, uint32_t port, void* data)
{
    MidiLog* self = (MidiLog*) instance;
    switch (port)
    {
        case PortMidiIn: self->midiIn = (const LV2_Atom_Sequence*) data; break;
        case PortMidiOut: self->midiOut = (LV2_Atom_Sequence*) data; break;
        case PortInL: self->in[0] = (const float*) data; break;
        case PortInR: self->in[1] = (const float*) data; break;
        case PortOutL: self->out[0] = (float*) data; break;
        case PortOutR: self->out[1] = (float*) data; break;
        case PortTag: self->tag = (const float*) data; break;
        default: break;
    }
}

static void readPosition (MidiLog* self, const LV2_Atom_Object* obj)
{
    const Uris* u = &self->uris;
    const LV2_Atom* frame = NULL;
    const LV2_Atom* speed = NULL;
    const LV2_Atom* bpm = NULL;
    lv2_atom_object_get (obj, u->timeFrame, &frame, u->timeSpeed, &speed, u->timeBpm, &bpm, 0);

    self->frame = numberValue (u, frame, self->frame);
    self->speed = numberValue (u, speed, self->speed);
    fprintf (self->log, "P %.0f %g %g\n", self->frame, self->speed, numberValue (u, bpm, 0.0));
}

static void run (LV2_Handle instance, uint32_t numSamples)
{
    MidiLog* self = (MidiLog*) instance;
    const Uris* u = &self->uris;

    for (int c = 0; c < 2; ++c)
        if (self->out[c] != self->in[c])
            memcpy (self->out[c], self->in[c], numSamples * sizeof (float));

    if (self->tag != NULL && *self->tag != self->lastTag)
    {
        self->lastTag = *self->tag;
        fprintf (self->log, "T %d\n", (int) self->lastTag);
    }

    const uint32_t outCapacity = self->midiOut->atom.size;
    lv2_atom_sequence_clear (self->midiOut);
    self->midiOut->atom.type = self->midiIn->atom.type;

    int wrote = 0;
    LV2_ATOM_SEQUENCE_FOREACH (self->midiIn, ev)
    {
        const LV2_Atom_Object* obj = (const LV2_Atom_Object*) &ev->body;
        if ((ev->body.type == u->atomObject || ev->body.type == u->atomBlank)
            && obj->body.otype == u->timePosition)
        {
            readPosition (self, obj);
            wrote = 1;
        }
        else if (ev->body.type == u->midiEvent)
        {
            const uint8_t* msg = (const uint8_t*) (ev + 1);
            fprintf (self->log,
                     "E %.0f %d %d %d\n",
                     self->frame + (double) ev->time.frames,
                     msg[0],
                     ev->body.size > 1 ? msg[1] : 0,
                     ev->body.size > 2 ? msg[2] : 0);
            lv2_atom_sequence_append_event (self->midiOut, outCapacity, ev);
            wrote = 1;
        }
    }

    if (wrote)
        fflush (self->log);
    self->frame += numSamples * self->speed;
}

static void cleanup (LV2_Handle instance)
{
    MidiLog* self = (MidiLog*) instance;
    fclose (self->log);
    free (self);
}

static const LV2_Descriptor descriptor = {
    MIDILOG_URI, instantiate, connectPort, NULL, run, NULL, cleanup, NULL
};

LV2_SYMBOL_EXPORT const LV2_Descriptor* lv2_descriptor (uint32_t index)
{
    return index == 0 ? &descriptor : NULL;
}
