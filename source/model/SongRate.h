#pragma once

class SongModel;

// Whether the song plays at the free rate in Hz: the live `arprate` is "Free".
// What each scene's rate then is, is the scene's rule (Scene::followSongRate).
bool songRateIsFree (const SongModel& song);
