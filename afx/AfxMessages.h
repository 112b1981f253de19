// afx/AfxMessages.h
// The class library's own window messages (0x0360-0x037F) and the codes of
// command routing. Frames, views and control bars exchange these; the
// program's windows may answer them too (the main frame shows status
// prompts by answering WM_SETMESSAGESTRING).
#ifndef KYV_AFX_AFXMESSAGES_H
#define KYV_AFX_AFXMESSAGES_H

// wParam: string id of the prompt, or 0 for the text in lParam (LPCWSTR).
// The frame shows the prompt (the string up to its first line feed) in pane
// 0 of its status bar and returns the id shown before.
#define WM_SETMESSAGESTRING 0x0362
// wParam: TRUE to disable commands without a handler. Sent at idle time to
// the main window and its descendants so they update menus, bars and titles.
#define WM_IDLEUPDATECMDUI  0x0363
// Sent to the views of a new frame once, before it is first shown.
#define WM_INITIALUPDATE    0x0364
#ifndef WM_COMMANDHELP
#define WM_COMMANDHELP      0x0365   // F1 help of the active window (lParam: help context or 0)
#endif
#ifndef WM_HELPHITTEST
#define WM_HELPHITTEST      0x0366
#endif
// Sent by a control bar to its frame when its size changed; the frame lays
// its bars and its client out again.
#define WM_RECALCPARENT     0x0368
// Posted by the library's modal loops to wake themselves.
#define WM_KICKIDLE         0x036A
// wParam: string id to show (0: the idle text). Ends a prompt that a menu or
// a toolbar button set: the frame shows that string instead.
#define WM_POPMESSAGESTRING 0x0375
// Posted by a preview view to itself when the preview ended: it goes only
// after the message that ended the preview is done.
#define WM_DESTROYPREVIEW   0x0376

// Notification codes passed to CCmdTarget::OnCmdMsg beside the control
// codes of WM_COMMAND.
#define CN_COMMAND            0    // a command (menu, button, accelerator)
#define CN_UPDATE_COMMAND_UI  (-1) // pExtra is the CCmdUI to update

// Code of CWinThread::ProcessMessageFilter for messages the library's own
// loops take (beside the system's MSGF_* codes of modal loops).
#define AFX_MSGF_LIBRARY_LOOP (MSGF_USER + 1)

#endif
