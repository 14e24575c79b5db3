"""PyMOL's side of the renderer benchmark: the scene's atoms and bonds (a Tripos MOL2 file with
its bonds, written by the other side) in ball and stick through PyMOL's shaders (sphere and
cylinder impostors) in a 1024 x 768 window on the same software OpenGL, turned a number of degrees
per frame (one unless given). With a bond radius of 0 the spheres alone are shown, each of the
radius in its charge column. Run inside PyMOL under a virtual display; the frames are drawn and timed in PyMOL's own
thread after a few to warm it.

Usage: pymol -q -W 1024 -H 768 picturerenderer_pymol.py -- <file.mol2> <ball radius> <bond radius>
       <frames> <answer file> [degrees per frame]
Writes to the answer file the mean milliseconds per frame, the atoms and the bonds drawn, and
the renderer's name.
"""
import sys
import time

from pymol import cmd


def main():
    path, answer = sys.argv[1], sys.argv[5]
    ball, stick, frames = float(sys.argv[2]), float(sys.argv[3]), int(sys.argv[4])
    degrees = float(sys.argv[6]) if len(sys.argv) > 6 else 1.0
    cmd.set("connect_mode", 1)
    cmd.load(path, "block")
    cmd.viewport(1024, 768)
    cmd.set("use_shaders", 1)
    cmd.set("stick_as_cylinders", 1)
    cmd.set("sphere_mode", 9)
    cmd.hide("everything")
    cmd.alter("all", f"vdw={ball}" if stick > 0 else "vdw=partial_charge")
    cmd.set("sphere_scale", 1.0)
    cmd.show("spheres")
    if stick > 0:
        cmd.set("stick_radius", stick)
        cmd.show("sticks")
    cmd.color("purple", "elem Na")
    cmd.color("green", "elem Cl")
    cmd.orient()
    for _ in range(3):
        cmd.turn("y", degrees)
        cmd._refresh()
    start = time.perf_counter()
    for _ in range(frames):
        cmd.turn("y", degrees)
        cmd._refresh()
    seconds = (time.perf_counter() - start) / frames
    with open(answer, "w") as out:
        bonds = len(cmd.get_model("all").bond)
        out.write(f"{seconds * 1000:.3f} {cmd.count_atoms('all')} {bonds} {cmd.get_renderer()[1]}\n")
    cmd.quit()


main()
