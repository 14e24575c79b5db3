/*
 * Overwrites a PictureOptions from theConf's grid, by position, so the initialiser must follow the
 * field order.
 */
#include "pictureoptions.h"

#include "model/base/conf.h"

void InitPictureOptions(PictureOptions* options)
{
    const auto& grid = theConf.Display.Grid;
    *options =
        PictureOptions{grid.On, grid.Unit, grid.Origin, grid.SpacingAngstrom, grid.SpacingCm, 0, 0, 0, 0, 0, 0, 0, 0};
}
