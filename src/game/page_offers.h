// What the browser page offers beside play, which the panels name: SHARE on
// the end panels once the run that ended was recorded, WATCH on the title
// while the page holds a shared run. The desktop offers neither.
#pragma once

struct PageOffers {
    bool share;
    bool watch;
};
