// What the browser page offers beside play, which the panels name: SHARE and
// SAVE on the end panels once the run that ended was recorded (one offer: a
// run kept as a link or as a file), WATCH on the title while the page holds
// a shared run. The desktop offers neither.
#pragma once

struct PageOffers {
    bool share;  // and SAVE
    bool watch;
};
