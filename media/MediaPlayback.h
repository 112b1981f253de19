// media/MediaPlayback.h
// Sound and video playback for the whole program: one sound or video at a
// time. Wave files play through PlaySound, MIDI files through the MCI
// "sequencer", AVI files through MCI "AVIVideo", MPEG and QuickTime files
// through the player the shell starts for them ("Play", then "Open").
//
// Playback state (one for the program):
//
//   state                  | what holds                       | left by
//   -----------------------+----------------------------------+------------------
//   0 idle                 | nothing plays, nothing is held   | PlayMediaFile
//   -2 wave                | PlaySound plays asynchronously   | StopMediaPlayback
//   -3 program             | the shell's player runs; its     | StopMediaPlayback
//                          | process handle is held           |
//   > 0 MCI device         | the device identifier of an open | StopMediaPlayback
//                          | device playing asynchronously    |
//
// Every PlayMediaFile starts with StopMediaPlayback; a play that waited to
// the end, or failed, leaves the state 0.
// Invariants:
//  (1) only files of a sound or video kind are ever handed to a player or
//      to the shell; programs, scripts, links, folders and addresses never
//      (the paths come from the family file, which an import may fill);
//  (2) stopping a player the shell started only lets its handle go: the
//      program may be the user's own player and is never ended by us;
//  (3) waiting for a player the shell started dispatches messages all the
//      while and ends at a key or a click in the program's windows, never
//      polls an exit code on the GUI thread;
//  (4) a failed MCI open or play leaves no device open.
// Calls: winmm (PlaySound, mciSendCommand), the shell (ShellExecuteEx),
// db/model/ModelUtilities.h (GetMediaFileKind).
#ifndef KYV_MEDIA_MEDIAPLAYBACK_H
#define KYV_MEDIA_MEDIAPLAYBACK_H

#include <windows.h>

enum MediaPlaybackState : int {
    kPlaybackIdle = 0,       // nothing plays
    kPlaybackWave = -2,      // a wave sound plays asynchronously
    kPlaybackProgram = -3,   // a player started by the shell; handle held
    // any positive value: the identifier of an open MCI device
};

// Stops what plays (keeps (2)); the state becomes 0.
void StopMediaPlayback();

// Stops what plays and plays the file by its kind. Not 0 on success: 1 when
// it played to its end while waiting (wait != 0), else the new state
// (-2, -3 or a device identifier); 0 on failure or for a kind it does not
// play (keeps (1)).
int PlayMediaFile(const wchar_t* path, int wait);

// The scrapbook's play button: the kinds above through PlayMediaFile
// without waiting; other sound and video files (.mp3, .wma, .mp4, ...)
// through the shell's "Play", "Open" and default verb, held as a started
// player. 0 when the file is of no sound or video kind, is missing, or
// nothing could play it.
int PlaySoundOrVideoFile(const wchar_t* path);

// True when the path names an existing file (not a folder) whose
// extension is that of a sound or video file.
bool IsSoundOrVideoFile(const wchar_t* path);

// The current state (see the table above).
int GetMediaPlaybackState();

#endif
