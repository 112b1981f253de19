// media/PictureWindowsInstall.h
// Hands the picture windows of this layer (crop-and-size dialog, slide
// show, scrapbook view, picture window) to the scrapbook and its item
// dialog, which open them through their window hooks.
// Invariants:
//  (1) the slide show opened from the scrapbook runs to its end before the
//      scrapbook takes input again: the items it shows belong to the
//      scrapbook's list.
// Calls: PictureCropDlg, SlideShowWnd, ScrapbookViewDlg, PictureWnd,
// ScrapbookDlg (SetScrapbookWindows).
#ifndef KYV_MEDIA_PICTUREWINDOWSINSTALL_H
#define KYV_MEDIA_PICTUREWINDOWSINSTALL_H

void InstallPictureWindows();

#endif
