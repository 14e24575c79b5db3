#!/usr/bin/env python3
"""A peak list ("2theta intensity" per line) from a measured step scan, for the program's import.

The program solves from observed peaks, so a measured profile is reduced first, as a peak-search
program would: the background is the lower envelope of the counts (the smallest count within
+-window degrees, then averaged over the same window); a peak is a local maximum of the net counts
(smoothed over three points) that stands more than `sigmas` standard deviations of the counts
above the background; its region reaches to the lowest net count between it and its neighbours,
or to where the net counts fall to zero; its intensity is the net counts summed over the region,
its position the top of a parabola through the maximum and its two neighbours. Peaks below 1 % of
the strongest (the wiggles on the tails of strong ones) are left out.

    measuredpeaks.py scan.dat two_theta_max [window sigmas] > peaks.txt

The scan is "start step end [title]" on the first line, then the counts, any number a line.
"""
import math
import sys


def read_scan(path):
    with open(path) as f:
        head = f.readline().split()
        start, step = float(head[0]), float(head[1])
        counts = [float(w) for line in f for w in line.split()]
    return [start + i * step for i in range(len(counts))], counts, step


def background(counts, half):
    n = len(counts)
    low = [min(counts[max(0, i - half):i + half + 1]) for i in range(n)]
    return [sum(low[max(0, i - half):i + half + 1]) / len(low[max(0, i - half):i + half + 1]) for i in range(n)]


def peaks(angles, counts, step, two_theta_max, window, sigmas):
    half = max(1, int(round(window / step)))
    base = background(counts, half)
    net = [c - b for c, b in zip(counts, base)]
    smooth = [net[0]] + [(net[i - 1] + net[i] + net[i + 1]) / 3 for i in range(1, len(net) - 1)] + [net[-1]]
    tops = [i for i in range(1, len(net) - 1)
            if smooth[i] > smooth[i - 1] and smooth[i] >= smooth[i + 1]
            and smooth[i] > sigmas * math.sqrt(max(counts[i], 1.0)) and angles[i] <= two_theta_max]
    found = []
    for k, i in enumerate(tops):
        lower = tops[k - 1] if k > 0 else 0
        upper = tops[k + 1] if k + 1 < len(tops) else len(net) - 1
        left = i
        while left > lower and smooth[left - 1] > 0 and smooth[left - 1] <= smooth[left]:
            left -= 1
        right = i
        while right < upper and smooth[right + 1] > 0 and smooth[right + 1] <= smooth[right]:
            right += 1
        intensity = sum(max(net[j], 0.0) for j in range(left, right + 1)) * step
        y0, y1, y2 = smooth[i - 1], smooth[i], smooth[i + 1]
        curvature = y0 - 2 * y1 + y2
        shift = 0.5 * (y0 - y2) / curvature if curvature < 0 else 0.0
        found.append((angles[i] + shift * step, intensity))
    strongest = max((p[1] for p in found), default=0.0)
    return [p for p in found if p[1] >= 0.01 * strongest]


def main():
    if len(sys.argv) not in (3, 5):
        sys.exit(__doc__)
    angles, counts, step = read_scan(sys.argv[1])
    window = float(sys.argv[3]) if len(sys.argv) == 5 else 1.0
    sigmas = float(sys.argv[4]) if len(sys.argv) == 5 else 5.0
    for two_theta, intensity in peaks(angles, counts, step, float(sys.argv[2]), window, sigmas):
        print(f"{two_theta:8.3f} {intensity:12.2f}")


if __name__ == "__main__":
    main()
