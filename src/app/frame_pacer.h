#pragma once
// Spaces the main loop's frames one display refresh apart where presenting does not wait for the
// retrace itself, so that an idle screen does not draw as fast as the machine allows.

class FramePacer {
public:
    // Milliseconds to sleep at `now` (seconds) for the next frame to start one `period` after the last
    // one. Deadlines follow each other, so the rate holds on average although sleeps are whole
    // milliseconds; a frame that ran late is not made up for beyond one period.
    int Next(double now, double period) {
        if (deadline < 0.0 || now > deadline + period)
            deadline = now;
        const double wait = deadline - now;
        deadline += period;
        return wait > 0.0 ? int(wait * 1000.0) : 0;
    }
    void Reset() { deadline = -1.0; }

private:
    double deadline = -1.0;
};
